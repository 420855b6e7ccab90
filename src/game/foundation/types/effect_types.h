/*
 * Fifteen enumerations here give effect definitions and live effects their terms, with no
 * functions and no state. Read together they spell out one rule: at a timing, if the conditions
 * pass, an effect of some type and subtype acts on a target, with its strength built from
 * parameters and the ways their entries are combined. Zero is None in most of them, but it is a
 * real choice in others: a zeroed target is CurrentTarget, a zeroed stack rule is Replace, and a
 * zeroed add result is OK. The values are spaced in groups, which leaves room for a new entry
 * beside its kin without renumbering.
 */
#pragma once

#include "engine/reflect/described.h"

// The vocabulary of effects. Settings and saves store these values, so none of them may change.

namespace game {

// What an effect does: an action when it fires, a state while it lasts, or an answer to a query.
ENGINE_ENUM(EffectTypeNew, None = 0, Stun = 1, Frozen = 2, Imprison = 3, Uncontrollable = 4, CantAttack = 5,
            Attracted = 6, Damage = 101, Heal = 102, RecoverMp = 103, PreventDying = 104, HealTimeBack = 105,
            RecoverHpToRecent = 106, RecoverHpDelay = 107, ReducePassiveCD = 110, AddAttribute = 201,
            DamageUp = 202, SkillDamageUp = 203, SkillReduceMp = 204, CriticalDamageUp = 205,
            ArmorIgnore = 206, DamageType = 207, DamageReflect = 208, DamageTransfer = 209,
            FreezeEnhance = 210, AttackSpeed = 211, AttackExtraBullet = 251, AttackReplaceBullet = 252,
            Shield = 301, ResistDamage = 302, ResistBullet = 303, Dodge = 304, ParryEnhance = 305,
            PotionHpUp = 306, PotionMpUp = 307, SpecialSkillReduceConsume = 308, ResistControl = 309,
            AbsorbDamage = 310, AbsorbDamageAsMp = 311, ResistDamageWithMp = 312, AutoDefend = 313,
            ParryMPFree = 314, ParryMPReduce = 315, ShopDiscount = 401, LuckyDrop = 402, LuckyMoney = 403,
            MagicTriggerRate = 404, ShopPotionDiscount = 405, PotionDrop = 406, ReduceShiftCD = 407,
            PotionHpSellable = 408, Invincible = 501, Stealth = 502, Transform = 503, ChangeAttack = 504,
            SummonDuration = 505, Elite = 506, InvinciblePass = 507, IgnoreRoleBlock = 508, Push = 601,
            Pull = 602, Summon = 603, SoulAbsorb = 604, MakeMoney = 605, AddEffect = 606, Cast = 607,
            SoulReleaseOnHurt = 611, SoulAbsorbToShield = 612, AddEffectTogether = 615, GravityField = 620,
            MoveTo = 621, AutoParry = 651, Fading = 701, Hurt = 1001, Dead = 1002, Revive = 1003,
            WaitRevive = 1004, PlayRevive = 1005, AttackRange = 1101, AttackWave = 1102, BulletSpread = 1103,
            AttackSnap = 1201, AttackParryBullet = 1202, AttackParryAttack = 1203,
            AttackParryReflectBullet = 1204, BulletKnockSpeed = 1205, BulletBounce = 1210,
            BulletThrough = 1211, BulletTrace = 1213, BulletScale = 1215, BulletAttackArea = 1218,
            ComboWaitHint = 1251, ComboWaitLengthen = 1252, ComboCanCharge = 1253, ComboAuto = 1254,
            ChargeTimeScale = 1301, ChargeMoveSpeed = 1302, ChargeFree = 1303, ChargeExtraLevel = 1304,
            ChargeDefendFreeMpCount = 1305, ChargeDefendReduceMp = 1306, ChargeDash = 1307,
            ChargeDefendPassive = 1308, ChargeMpInsteadAttack = 1309, ChargeFreeNext = 1310,
            ChargeStealAttack = 1321, ChargeTransformHpToAtk = 1324, SpecialStore = 1401, SpecialNoCD = 1402,
            SpecialExtraInvincible = 1403, SpecialRollSpeed = 1404, SpecialRollAttack = 1405,
            SpecialRollKnock = 1406, SpecialReady = 1407, CoolDown = 1501, ResetCoolDown = 1502,
            SkillOverrideAttack = 1503, SkillRepeat = 1504, SkillScale = 1505, SkillTrigger = 1506,
            SkillFree = 1507, EnhanceChargeMpSpeed = 1551, MpGain = 1601, MpBack = 1602, MpFree = 1603,
            EpGain = 1651, EpBack = 1652, EpFree = 1653, EpRecover = 1654, SpGain = 1681, SpConsume = 1682,
            SpNotFullUse = 1683, SpFree = 1684, SummonLifeTime = 1701, SummonSecondSkillReplace = 1702,
            SummonRetainEffect = 1703, ShareDamage = 1704, ResistDamageByKillSummon = 1705,
            ResistInterrupt = 1801, Kill = 1802, Infect = 1803, Frighten = 1804, EffectEnhance = 1805,
            BulletLoad = 1806, Copy = 1807, CartridgeOverride = 1808, SpecialAnimationUpTime = 1809,
            EnhanceAddEffectTime = 1851, EnhanceAddEffectStack = 1852, LessEnemy = 1901, BulletTime = 1905,
            Meta = 2001, Combine = 9999, TODO = 99999);

// Refines the type. The hurt kinds are in order of strength.
ENGINE_ENUM(EffectSubType, None = 0, HurtFlash = 101, HurtPause = 102, HurtInterupt = 103, HurtHard = 104,
            HurtAndParry = 105, HurtAndParryAndStun = 106, HurtForceStun = 119, HurtChangePhase = 120,
            StealthNormal = 201, StealthPersist = 202, ResistPhysics = 301, ResistMagic = 302, FadeIn = 401,
            FadeOut = 402, DeadNormal = 501, DeadDestroy = 502, DamageTypeAll = 601, DamageTypeMelee = 602,
            DamageTypeRange = 603, DamageTypeMagic = 604, DamageTypeFire = 612, DamageTypeIce = 613,
            DamageTypeLightning = 614, DamageTypePoison = 615, DamageTypeTrap = 622,
            DamageTypeBludgeoning = 632, CastToSelfTeam = 701, MetaTwoCharacters = 1001,
            MetaDropBackWeapon = 1002, MetaComboLevel = 1003, MetaSkillBookRefresh = 1004,
            MetaSkillBookTheme = 1005, MetaDropFire = 1011, MetaDropIce = 1012, MetaDropLightning = 1013,
            MetaStartGold = 1021, MetaStartEnhance = 1022, MetaStartUltra = 1023, MetaStartWeapon = 1024,
            MetaUltraSlot = 1025, MetaStartMp = 1026, MetaStartTreasure = 1027, MetaDungeonRevive = 1031,
            MetaDungeonBuff = 1032, MetaDungeonTreasure = 1033, MetaDungeonStatueRecover = 1034,
            MetaDungeonStatueRune = 1035, MetaDungeonLevelStatue = 1036, MetaPortalAnywhere = 1037,
            MetaNormalSkill = 1041, MetaUltraSkill = 1042, MetaFreezeAttack = 1043, MetaFreezeDefence = 1044,
            MetaSupportSkill = 1045, MetaRuneDropRate = 1051, MetaDiamondDropRate = 1052,
            MetaEnhanceExtraLevel = 1053, MetaPotionDropRate = 1054, MetaAddAttribute = 1061);

// The event at which an effect fires.
ENGINE_ENUM(EffectTiming, None = 0, PassiveChange = 1, Update = 2, AttackAction = 11, CalcDamage = 12,
            Hit = 13, Kill = 14, AfterSkill = 15, AfterRoll = 16, SwapWeapon = 17, ShiftIn = 18,
            UseBackupSkill = 20, NewLevel = 21, PickGold = 22, PickPotion = 23, Die = 24, TakeDamage = 25,
            AddEffect = 26, AboutToDie = 27, Revive = 28, TakeDamageRaw = 29, BulletRunOut = 31,
            BulletDecrease = 32, BulletRecovered = 33, CastingBullet = 35, BulletHitEnemy = 38,
            PickHpPotion = 41, PickMpPotion = 42, PickPowerUpHeart = 43, AttackStart = 51, AttackEnd = 52,
            SkillStart = 53, SkillEnd = 54, CalcAttackFreeze = 61, PlayAttackAnimation = 81,
            ActionStarting = 101, ActionStarted = 102, ActionProcessing = 103, ActionEnding = 104,
            ActionEnded = 105, RealBeginSpecial = 106, TransformActively = 121, TransformPassively = 122,
            TransformBackActively = 123, TransformBackPassively = 124, AddingEffectToTarget = 201,
            AddingEffectResisted = 202, EnemyDotTriggering = 203, TriggeredEffect = 204,
            ChargeDefendSucess = 301, Dodge = 401, AttackParryBullet = 402, AttackParryAttack = 403,
            Parry = 404, PerfectRoll = 411, PetDie = 501, Summoned = 502, CurrentEffectEnding = 601,
            CurrentEffectAdding = 602, PrefabHit = 701, KnockBackOtherToWall = 702);

// A test that must pass before an effect fires; some also grade its strength.
ENGINE_ENUM(EffectConditionType, None = 0, NormalAttack = 10, LowHp = 11, HighHp = 12, LowMp = 13,
            HighMp = 14, HpMaxGreater = 16, HpMaxLess = 17, NearEnemyMore = 21, NearEnemyLess = 22,
            NearToTarget = 31, FarToTarget = 32, SameTarget = 33, EliteTarget = 34, TargetHighHp = 35,
            TargetLowHp = 36, NormalEnemyTarget = 37, BossTarget = 38, EliteOrBossTarget = 39,
            EnemyTarget = 40, EliteNotCloneTarget = 41, SummonedSmallEvil = 46, Cycle = 51, Count = 52,
            AttackActionInterval = 53, ChargeOverTime = 54, ContinueTime = 55, TargetHaveEffectTag = 101,
            IsEffectTag = 102, IsEffectType = 103, DamageType = 104, TargetDamagedRecently = 105,
            AttackMovedDistance = 106, ContinueMovedDistance = 107, IsNegetiveEffect = 108,
            IsPositiveEffect = 109, IsWideAreaDamage = 110, IsSmallAreaDamage = 111, WeaponType = 115,
            MovedDistance = 119, IsEffectId = 120, NotFromOtherEffect = 121, ControlMovedDistace = 122,
            TakeDamageDirection = 151, IsCombo = 161, IsLastCombo = 162, RecentUniqueCombo = 164,
            ComboWaitTime = 166, IsUsingSupportSkill = 201, IsUsingCharacterSpecial = 202,
            IsInWeaponSecondForm = 251, PickingPotion = 301, GoldAmount = 302, ItemSource = 306,
            IsArrowBullet = 310, IsMagicArrowBullet = 311, IsBowArrowDamage = 312, IsBowSpecialDamage = 313,
            IsSummonDamage = 314, IsBossLevel = 401, PetExist = 501, ConsumeHP = 601, ConsumeMP = 602,
            ConsumeGold = 603, ConsumeSp = 604);

// Whom an effect acts on.
ENGINE_ENUM(EffectTargetType, CurrentTarget = 0, Self = 1, RandomEnemy = 2, Chain = 3, NearbyEnemy = 4,
            NearbyAll = 5, Pet = 6, CurrentPet = 7, NearbyEnemyFromTarget = 8, Clone = 9, Casting = 11,
            NearestEnemy = 12, NearbyNormalEnemy = 32);

// The keys of the numbers in an effect definition.
ENGINE_ENUM(EffectParameter, None = 0, Time = 1, TriggerMax = 2, Count = 3, Chance = 4, StackMax = 5,
            Recharge = 6, CountMax = 7, PowerRatio = 11, PowerRatioAdd = 12, PowerValue = 13,
            PowerValueAdd = 14, FreezePower = 15, FreezeTime = 16, FreezeLevel = 17, EffectValue = 21,
            EffectRatio = 22, EffectValueAddAfter = 23, OptionValue1 = 31, OptionValue2 = 32, TimeValue1 = 35,
            TimeValue2 = 36, Strength = 41, Radius = 51, CastChain = 52, MagicEffectChance = 53,
            TargetCanBeNull = 54, CastChainInterval = 55, CanBeRetainBySummon = 61, PermanentStatus = 62,
            InheritTime = 71, NextStepTime = 72, IndividualSub = 73, VfxStrengthByCondition = 81,
            RemoveWithRelatedObject = 101, RemoveWithRelatedEffect = 102, EffectingWholeAction = 111,
            RemoveLinkEffectWhileNotEffect = 112, ChanceAfterNotTrigger = 113, ChanceAfterTrigger = 114,
            ChanceChangeDuration = 115, ConditionCycle = 201, ConditionConsumeMP = 202,
            SystemRandomWeight = 1001, SystemRareLevel = 1002);

// How one entry of a parameter adds to its value.
ENGINE_ENUM(EffectParameterCalc, Default = 0, MultStack = 1, MultLevel = 2, MultStackLevel = 3,
            StackAppend = 4, MultConditionInt = 11, MultConditionRatio = 12, EnhanceMult = 21,
            EnhanceAdd = 22, EnhanceAddMultLevel = 26, Min = 101, Max = 102);

// How a second adding combines with the effect already there.
ENGINE_ENUM(EffectStackType, Replace = 0, Stack = 1, Keep = 2, Independent = 3, UpdateTime = 4,
            StackValue = 5, StackLevel = 6, None = 99);

// How a linked effect relates to the one that names it.
ENGINE_ENUM(LinkEffectType, None = 0, Sub = 1, AddToTarget = 2, AddToSelf = 3, NextStep = 4, AsEnhance = 10);

// What one of an effect's templates is for.
ENGINE_ENUM(EffectPrefabType, Normal = 0, Cast = 1, Trigger = 2, End = 3, Absorb = 4, Summon = 5,
            CastSelf = 6, Hit = 7, Stack = 8, Copy = 9, ReplaceCasting = 10, OnAdd = 21);

// Where a live effect came from.
ENGINE_ENUM(EffectSourceType, None = 0, PowerUp = 1, Rune = 2, Talent = 3, Equip = 4, Effect = 5, Skill = 6,
            AiAttack = 7, Other = 99);

// Element and kind bits of an effect.
ENGINE_ENUM(EffectTag, None = 0, Poison = 1, Fire = 2, Ice = 4, Lightning = 8, Burn = 16, Explode = 32,
            Chill = 64, Frozon = 128, LightningShock = 256, LightningChain = 512, Critical = 1024,
            Stun = 2048, KatanaKill = 4096, HeadShot = 8192, PowerUpHeart = 65536, Puppet = 131072,
            Bleed = 262144, Slow = 524288, PhysicalThrowing = 1048576, Other = 1 << 31);
// Tags are single bits, so one value can hold several: Fire with Burn is 2 + 16 = 18. This is the
// only enumeration in the header marked as flags; the others are plain numbers, where joining bits
// would name something else, as Stun (1) with Frozen (2) would give 3, which is Imprison. A new
// tag needs an unused power of two: 16384, 32768 and those from 1 << 21 to 1 << 30 are free. Other
// takes bit 31, the sign bit of a 32-bit int, so test a mask against None and not for being
// greater than zero.
ENGINE_FLAGS(EffectTag);

// A group of effects of which at most one fires for each event.
ENGINE_ENUM(ProcessExclusively, None = 0, CriticalDamage = 1, IceDamage = 2, FireDamage = 3, LtngDamage = 4);

// Whether an effect could be added now.
ENGINE_ENUM(AddPassiveResult, OK = 0, Exist = 1, Conflict = 2, MaxStack = 3);

// The kind of attack, roll or skill that an event belongs to.
ENGINE_ENUM(AttackActionType, None = 0, PreAttack = 1, Charging = 2, LightAttack = 3, HeavyAttack = 4,
            RollAttack = 5, Roll = 11, NormalSkill = 12, UltraSkill = 13, Support = 16, CharacterSpecial = 17,
            Passive = 21);

}  // namespace game
