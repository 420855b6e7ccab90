#pragma once

#include "engine/reflect/described.h"

namespace game {

// Normal flies; Point lands on its target; Link stretches to it; Laser is a held beam; Ray strikes at once.
ENGINE_ENUM(BulletType, Normal = 0, Point = 1, Link = 2, Laser = 3, Ray = 4);

// Normal hits what it touches; the other two hit only the target, at once or on contact.
ENGINE_ENUM(BulletHitType, Normal = 0, TargetImmediate = 1, TargetCollide = 2);

// A bullet is placed (Ready), launched (Fly), may circle or return to its caster, and fades (Destroying).
ENGINE_ENUM(BulletState, None = 0, Ready = 1, Fly = 2, FollowCaster = 3, FlyBack = 4, FlyBackEnding = 5,
            Destroying = 6);

ENGINE_ENUM(BulletDynamicFlag, None = 0);

// The behaviour bits of a bullet template.
ENGINE_ENUM(BulletStaticFlag, None = 0, KeepHitting = 1 << 0, DestroyOtherBullet = 1 << 1, NoDamage = 1 << 2,
            PlayerControl = 1 << 3, Bomb = 1 << 4, DontHitPrevTargets = 1 << 5, ThrowedWeapon = 1 << 6,
            HideAtFirst = 1 << 7, Trace = 1 << 8, FlyBack = 1 << 9, FollowCaster = 1 << 10,
            DontRotate = 1 << 11, DontStopParticle = 1 << 12, SpeedUpAnimator = 1 << 13,
            ShakeOnWall = 1 << 14, ShakeOnDestroy = 1 << 15, DestroyOnHit = 1 << 16, DestroyOnWall = 1 << 17,
            DestroyByAttack = 1 << 18, DestroyOnAnimationEnd = 1 << 19, NotRealDestroy = 1 << 20,
            ExplodeAlign = 1 << 21, SubBulletAlwaysGen = 1 << 22, AttackInDestroying = 1 << 23,
            ChildOfCaster = 1 << 24, HintAtInit = 1 << 25, ContinueAfterParry = 1 << 26, RealTime = 1 << 27,
            Friendly = 1 << 28);
ENGINE_FLAGS(BulletStaticFlag);

// The settings of a bullet template. Keys below 201 are numbers, entered in hundredths unless they count
// something; the rest name parts of the template or other templates.
ENGINE_ENUM(BulletPropertyKey, None = 0, PowerRatio = 1, PowerValue = 2, Speed = 3, Acceleration = 4,
            MinSpeed = 5, MaxSpeed = 6, FlyBackSpeed = 7, SpeedDrag = 8, RandomSpeed = 9, LimitDistance = 11,
            LimitTime = 12, FadeOutTime = 13, RealDestroyTime = 14, DropDestroyTime = 15, FadeInTime = 16,
            StrongFadeInTime = 17, DontDestroyRotate = 18, TraceRange = 21, TraceTurnSpeed = 22,
            ChainCount = 23, ChainRange = 24, SubBulletGenRadius = 25, SubBulletGenTime = 26, SplitNum = 27,
            StopAtTarget = 28, ControlDistance = 29, SubBulletGenDelay = 30, SubBulletGenCount = 31,
            DestroyAtTraceTarget = 32, SubBulletAlignTrans = 33, PushBackCaster = 41, FollowCasterDis = 42,
            FollowCasterRotate = 43, PlayerCameraFollow = 44, PlayerControlMove = 45,
            PlayerControlAttack = 46, FreezePower = 51, KnockSpeed = 52, KnockSpeedRatio = 53,
            FreezeTime = 54, FreezeLevel = 55, LinkHitObjectsWidth = 61, TraceNearest = 71,
            TraceBackTurnSpeed = 81, FlyBackTurnImmediate = 82, LimitToStop = 83, KeepHittingInterval = 101,
            DontHitPause = 111, GameObjectFlashPrefab = 201, GameObjectFlashPos = 202,
            GameObjectExplodePrefab = 203, GameObjectTipPos = 204, GameObjectTeam = 205,
            GameObjectDropWhileDestroy = 206, GameObjectSubBulletPos = 207, GameObjectSubBulletPrefab = 208,
            GameObjectPartEffectPrefab = 209, GameObjectSplitPrefab = 210, GameObjectLinkSizeParticle = 211,
            GameObjectReadyHide = 212, GameObjectLineEndPoint = 213, GameObjectRealCenter = 214,
            GameObjectHitPrefab = 215, GameObjectPartEffectRoot = 216, GameObjectSubColliders = 217);

}  // namespace game
