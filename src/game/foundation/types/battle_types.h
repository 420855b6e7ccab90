#pragma once

#include "game/prelude.h"

namespace game {

ENGINE_ENUM(Team, Undefined, Player, Enemy, Sum);

// The run-time state of a battle entity; saved with it.
ENGINE_ENUM(ObjectDynamicFlag, None = 0, Hide = 1, Slide = 2, Frozen = 4, IgnoreRoleBlock = 8, AttackOut = 16,
            WeaponOut = 32, Ghost = 64, TriggerEnemy = 128, DieFadeOut = 256, IgnorePush = 512, Dead = 1024,
            Invincible = 2048, CanBeFocus = 4096, Pause = 8192, InvinciblePass = 16384, Summoned = 32768,
            Split = 65536, BossSplit = 131072, InsideTriggerRoom = 1048576, OutsideTriggerRoom = 2097152,
            SealStoneEnemy = 4194304, Elite = 1073741824);
ENGINE_FLAGS(ObjectDynamicFlag);

// Set in a battle view's template.
ENGINE_ENUM(ObjectStaticFlag, None = 0, NoMove = 1, NoRotate = 2, NearAttack = 4, RangeAttack = 8,
            AttackIgnoreWall = 16, PlayerTeam = 32, DontBeElite = 64, IgnoreRoleBlock = 128, Invincible = 256,
            SurfaceMetal = 65536, Huge = 131072, OnWall = 2097152, SummonedEvil = 33554432,
            SummonedSmallEvil = 67108864);
ENGINE_FLAGS(ObjectStaticFlag);

// Keys of a battle entity's integer and float status tables.
ENGINE_ENUM(ObjectStatusKey, None, Hp, HpMax, Duration, DirectionX, DirectionY, CurrentAnimation,
            PauseVelocityX = 101, PauseVelocityY, PauseDuration, GoGhost = 201, GhostTime, DeadTime,
            SpriteRandomIndex = 301);

// How a dead entity leaves.
ENGINE_ENUM(DeadEffectType, None, Normal, FadeOut, DestroyAtEnd);

}  // namespace game
