#pragma once

#include "game/prelude.h"

namespace game {

// Which parts of a role are shown. `FocusOnly` names no part: it only decides whether the role can be
// targeted.
ENGINE_ENUM(ShowPart, FocusOnly = 0, Renderer = 1, Collider = 2, All = 3);
ENGINE_FLAGS(ShowPart);

ENGINE_ENUM(RoleState, Idle, Walk, Defend, Parry, AttackPre, AttackCharge, Attack, Roll, RollAttack, Skill,
            Dead, Hurt, Sleep, Jump, SpecialAttack, Transform, ShiftOut, ShiftIn, BackupSkill, BackupSkillEnd,
            ShiftOutAttack, ShiftInAttack, WeaponBack, Revive, Changing = 999, None = 1000);

// Keys of a role template's property rows. `Prefab...` keys hold templates, `Go...` keys scene objects, and
// the rest numbers, which are read as they stand (int) or as hundredths (float).
ENGINE_ENUM(ObjectPropertyKey, None, MoveSpeed, DieMoveSpeed, Acceleration, Deceleration, DragInSlide,
            DragInRecover, DragMax, AnimationMoveSpeed, AnimationFastMoveSpeed, TurnSpeed = 11,
            TurnAcceleration, MinSpeed, SpeedControllerImmediateTurn, AnimationTurnAngle,
            FixedTurnAnimationAngle, TurnAngleToMove, TurnAngleToFace, TimeInvincible = 21, TimeStun,
            TimeHurt, DefendAngle, DefendBackSpeed, DefendLevel, AttackTrailCollide, Float = 31,
            Duration = 41, DeadSplitNum, DeadSplitTime, DeadSplitAnimation, DeadEndDestroy, DieFadeOut,
            RealDeadOnAnimationEnd, ControlResistTime = 51, ControlResistMinTime, ControlResistChance,
            ControlResistMinChance, SplitMonsterId = 61, TurnDragRate = 71, TurnAccRate,
            AttackStartSpeedScale = 81, FakeWeaponOut, WeakHurtMult, DontTurnToAttack, DontSetEliteCd,
            SmoothTurn, AlwaysMove, CharacterId, SetSkinButDontResetSlots, PrefabBullet = 101,
            PrefabAttackHint, PrefabSplit, PrefabDefendEffect, PrefabTransportLine, PrefabSummonProjectile,
            PrefabAttackTrail, PrefabAttackStab, PrefabDieExplode, GoShootPos = 111, GoEffectPos, GoHurtArea,
            GoLiveEffect, GoDefendPos, GoReadyEffectPos, GoHook, GoDefendCol, GoTransportPos,
            GoTurnAnglePivot, GoTurnAngleDirection, GoSelfTargetPoint, GoSelfLightUpPart,
            GoLiveEffectNotAutoOn, GoBlockPart, GoHurtDropPotionPos, GoTriggerCols, GoWeakCol,
            GoPartDefendCol, GoExtraAttackReady, GoExtraAttackArea, BossHurtDropHpPotion = 151,
            BossHurtDropMpPotion, SizeBlood = 201, DieEffect, DieShadowOffset);

}  // namespace game
