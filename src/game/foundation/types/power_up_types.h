#pragma once

#include "engine/reflect/described.h"

namespace game {

ENGINE_ENUM(PowerUpType, None = 0, RollSkill = 1, NormalSkill = 2, UltraSkill = 3, CharcterSpecialSkill = 4,
            Passive = 11, SharePassive = 12, MetaPassive = 13, MetaRunePassive = 14, NormalSkillEnhance = 21,
            UltraSkillEnhance = 22);

// Where an owned power-up came from.
ENGINE_ENUM(PowerUpSource, Unknown = 0, Cheat = 1, GameInit = 2, MetaInit = 3, MetaSkillInit = 4,
            RuneInit = 5, Scroll = 6, SelectFromThree = 7, Shop = 8, ResetAbilities = 9, RandomChange = 10,
            GambleUpgrade = 11);

ENGINE_ENUM(AddPowerUpResult, OK = 0, PowerUpMaxLevel = 1, PowerUpConflict = 2, PowerUpPassiveMaxStack = 3,
            PowerUpPassiveConflict = 4, PowerUpSkillEnhanceConflict = 5);

// The shape of a rune, and of the slot that takes it.
ENGINE_ENUM(RuneType, None = 0, Triangle = 1, Square = 2, Circle = 3);

// The families of power-ups that a scroll lets the player choose between.
ENGINE_ENUM(EffectTheme, None = 0, Chaos = 1, Fire = 2, Ice = 4, Lightning = 8, Elements = 16, Attack = 32,
            Survive = 64, Charge = 128, Skill = 256, UltraSkill = 512, Gold = 1024, Puppet = 2048,
            Throwing = 4096, Combo = 8192, Support = 16384, Warrior = 2097152, Samurai = 4194304,
            Assassin = 8388608, Hunter = 16777216, Mage = 33554432, General = 67108864,
            Upgrade = -2147483648);
ENGINE_FLAGS(EffectTheme);

// Editorial marks on an effect, and where it may be placed.
ENGINE_ENUM(EffectMetaTag, None = 0, Disable = 1, ToDo = 2, Sub = 4, SubDesc = 8, Inner = 16,
            BackWeaponOK = 32, MainWeaponBasic = 64, NotRune = 128, StickRune = 256, DevCharacter = 512,
            ShowIconInScene = 65536, TempNegative = 131072, TempPositive = 262144);
ENGINE_FLAGS(EffectMetaTag);

ENGINE_ENUM(EffectChanceType, Normal = 0, OncePerAttack = 1);
ENGINE_ENUM(TagMatchMode, ContainsAny = 0, ContainsAll = 1, Exclude = 3, Equal = 10, Invert = 11);

// Which support weapons may carry a passive: those whose skill damages, also those that only hit, or all.
ENGINE_ENUM(PassiveBackWeaponLevel, Damage = 0, Hit = 1, All = 2);

namespace PowerUpTypeExtension {
constexpr bool IsSkill(PowerUpType t) {
  return t >= PowerUpType::RollSkill && t <= PowerUpType::CharcterSpecialSkill;
}
constexpr bool IsPassive(PowerUpType t) {
  return t >= PowerUpType::Passive && t <= PowerUpType::MetaRunePassive;
}
constexpr bool IsMeta(PowerUpType t) {
  return t == PowerUpType::MetaPassive || t == PowerUpType::MetaRunePassive;
}
constexpr bool IsEnhance(PowerUpType t) {
  return t == PowerUpType::NormalSkillEnhance || t == PowerUpType::UltraSkillEnhance;
}
}  // namespace PowerUpTypeExtension

namespace EnumExtension {
// Whether the power-up was brought into the run by a rune or a talent.
constexpr bool IsMeta(PowerUpSource s) {
  return s == PowerUpSource::RuneInit || s == PowerUpSource::MetaInit;
}
// What is brought into a run and what is found in it never replace each other.
constexpr bool ShouldReplace(PowerUpSource a, PowerUpSource b) { return IsMeta(a) == IsMeta(b); }
}  // namespace EnumExtension

}  // namespace game
