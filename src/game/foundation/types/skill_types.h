/*
 * Gives names to the numbers that describe a skill: how it is used, how it behaves, what it does,
 * which parameters it takes, and how weapons, combos and hits relate to it. SkillFlag and
 * SkillActionFlag are sets of bits, so one value can hold several members; the other enums hold
 * one member at a time. Every member has its number written out, with gaps in several enums, so a
 * new one can join its group without moving the rest.
 */
#pragma once

#include "engine/reflect/described.h"

namespace game {

// These are alternatives, not bits: ActiveLoop is 3 but does not mean Active with Charge, so
// compare with == and never mask.
ENGINE_ENUM(SkillUseType, Normal = 0, Active = 1, Charge = 2, ActiveLoop = 3);
// Default is 0, so a field that is value-initialised starts there. Loop and LoopArray, 2 and 3,
// are separate choices and share no meaning through their bits.
ENGINE_ENUM(AnimationLoop, Default = 0, Once = 1, Loop = 2, LoopArray = 3, Keep = 4, EventLoop = 5);

// How a skill behaves while it runs.
ENGINE_ENUM(SkillFlag, None = 0, Ultra = 1, NoInterupt = 2, DestroyBullet = 4, LockRotation = 8,
            LookFromStartPos = 16, RandomFindTarget = 32, HeavyAttack = 64, BackupReplace = 128,
            WalkUpAnimation = 256, EventInvincible = 1024, UseInRecovery = 2048, Passive = 4096,
            AnimationUp = 8192, NeedTarget = 16384, UseSpecialEnergy = 32768, CollidePass = 1048576,
            CollideCatch = 2097152, TimeStop = 4194304, Hide = 8388608);
// Each member is a single bit, so Ultra with HeavyAttack is 1 | 64 = 65. A new flag needs an
// unused power of two, such as 512; a 3 would read as Ultra with NoInterupt.
ENGINE_FLAGS(SkillFlag);

// What a skill does.
ENGINE_ENUM(SkillActionFlag, None = 0, Hit = 1, Cast = 2, Dash = 4, Summon = 8, Buff = 16, Control = 32,
            Copy = 64, Hook = 128, Transform = 256, CastWeapon = 512, Attract = 1024, PetAttack = 2048,
            PetSacrifice = 4096, BuffAtStart = 8192, BuffInUsing = 16384, BlinkAsBullet = 32768,
            ChargeMp = 65536, CopyAttack = 131072, Heal = 262144, SpecialDefend = 1048576,
            SpecialParry = 2097152, SpecialRoll = 4194304, SpecialBlink = 8388608,
            SpecialChangeAttack = 16777216, SummonBackup = 536870912, ShiftCharacter = 1073741824);
// Hit with Dash is 1 | 4 = 5. ShiftCharacter already takes bit 30, the highest that a positive
// 32-bit int can hold, so a new action has to use a gap lower down, such as 524288.
ENGINE_FLAGS(SkillActionFlag);

// A description names a parameter by its capital letters, so their case matters.
ENGINE_ENUM(SkillParameter, None = 0, DashSpeed = 1, DashDistance = 2, DashSpeedCurve = 3, DashTime = 4,
            DurationAnimation = 5, DurationCast = 6, DurationLoop = 7, DurationEffect = 8, DurationDash = 9,
            DurationPaRry = 10, TimeInvincibleStart = 11, TimeInvincibleEnd = 12, ControlMoveSpeed = 13,
            CountCast = 14, CountLoop = 15, EffectAtTarget = 16, EffectAtSelf = 17, EffectAtSelfAndPet = 18,
            EffectAtTeam = 19, RangeFindTarget = 20, RangeRadius = 21, RangeAngle = 22, RangeReachTarget = 23,
            HintShape = 24, HintRadius = 25, HintAngle = 26, HintWide = 27, HintFar = 28, HintOffset = 29,
            HintPivot = 30, CastShape = 31, CastPivot = 32, CastRandom = 33, DamageValue = 34,
            DamageAttackMult = 35, DamageLevelMult = 36, DamageProportion = 37, MpConsume = 38,
            MpTimeConsume = 39, Cd = 40, PetAttackNum = 41, TransformToCharacter = 42, ControlHpScale = 43,
            ControlAttackScale = 44, RandomFindObject = 45, DashBack = 46, MpConsumeSub = 1001,
            RandomBullets = 1002, EffectTrigger = 1003, DurationSprint = 1004, SpecialRollByEvent = 1005,
            FaceToVelocity = 1006, RangeWide = 1007, RangeLong = 1008, ManualEmitBullet = 1009,
            SummonAttackToHp = 1010, MaxLevel = 1011, EffectAtSummon = 1012, MaxCastPerTarget = 1013,
            DamageFirstScale = 1014, CastDefend = 1015, DefendDamageScale = 1016, FreezePower = 1017,
            EffectValue = 1018, EffectInterval = 1019, CopyDontPush = 1020, FreezeLevel = 1021,
            FreezeTime = 1022, EffectRatio = 1023, SummonHp = 1051, RepeatAlterSkillId = 1101,
            RepeatCastOnLoop = 1102, PrefabScale = 1201, MpNextFree = 1202, CountTarget = 1203,
            EffectAtTargetStack = 1204, EffectAtTargetSpread = 1205, EffectAtSelfPersist = 1206,
            EffectAtSelfOnHit = 1207, AttackRangeScale = 1208, EffectAtSelfOnKill = 1209,
            AttackFanScale = 1210, EffectAtBullet = 1211, EffectAtSelfOnEnd = 1212, KnockSpeed = 1213,
            RandomFindTargetsAfterNumber = 1214, DurationEffectToTarget = 1215, DurationEffectToSelf = 1216,
            DurationEffectToBullet = 1217, DurationEffectToTeam = 1218, CdTriggerPassive = 1301,
            HasEndAnimation = 1401, EndAnimationHasCast = 1402);

// The state of a weapon that has settings or a skill of its own.
ENGINE_ENUM(WeaponTypeSettingVariant, None = 0, NoBullets = 1, WeaponOut = 2, Transform = 3,
            NotTransform = 4);

// The input that leads to a combo step. None marks the step that every combo starts from.
ENGINE_ENUM(WeaponComboType, None = 0, Light = 1, Charge = 2, Hold = 3, Wait = 4, LaterCharge = 5,
            RollAttack = 6, SpecialAttack = 7);

// Blink is 1 here but 6 in SpecialAction, so convert between the two by name: a cast of the number
// would turn Blink into Defend.
ENGINE_ENUM(RollType, Normal = 0, Blink = 1);
// SpecialAttack is 2 here and 7 in WeaponComboType, and Parry is 3 here and 31 in
// HitEffectActionType, so these numbers cannot be passed from one enum to another.
ENGINE_ENUM(SpecialAction, None = 0, Defend = 1, SpecialAttack = 2, Parry = 3, Shield = 4, Roll = 5,
            Blink = 6);

// Together these two choose the look, pause and shake of a hit.
ENGINE_ENUM(HitEffectActionType, Default = 0, S = 1, M = 2, L = 3, Kill = 4, LightAttack = 11,
            LightAttackLarge = 12, HeavyAttack = 13, NormalSkill = 21, UltraSkill = 22, Parry = 31);
// Magic shares the number 11 with LightAttack of the action type, so a key made of both has to
// keep them apart and in a fixed order.
ENGINE_ENUM(HitEffectDamageType, Default = 0, Slash = 1, Stab = 2, Impact = 3, Magic = 11);

}  // namespace game
