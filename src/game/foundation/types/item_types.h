#pragma once

#include "engine/reflect/described.h"

namespace game {

// Tables and saves store these values, so none of them may change.
ENGINE_ENUM(ItemType, None = 0, Consumable = 1, Equipment = 2, Trigger = 3, Currency = 4, SkillBook = 5,
            Scroll = 6, ScrollSpecific = 7, Rune = 8, Potion = 9, ScrollHp = 10, ScrollLevelUp = 11);

// What an item is for. The equipment usages share their numbers with EquipType.
ENGINE_ENUM(Usage, None = 0, RecoverHp = 1, RecoverMp = 2, RecoverInfect = 11, Weapon = 101, Head = 102,
            Body = 103, Foot = 104, Hand = 105, Neck = 106, Skill = 107, Gold = 201, KeySilver = 202,
            KeyGold = 203, Arrow = 204, Diamond = 301, PremiumDiamond = 302, TalentPoint = 303,
            PowerUpScroll = 401, PowerUpSpecific = 402, PowerUpHeart = 403, PowerUpLevelUp = 404, Rune = 501);

ENGINE_ENUM(EquipType, None = 0, Weapon = 101, Head = 102, Body = 103, Foot = 104, Hand = 105, Neck = 106,
            Skill = 107);

ENGINE_ENUM(AttributeType, None = 0, Hp = 1, Mp = 2, Atk = 3, Def = 4, Speed = 5, Luck = 6, AttackSpeed = 7,
            ResistMagic = 8, FreezePoint = 9, MpRecovery = 10, EpRecovery = 11, BulletRecoverySpeed = 21,
            BulletExtraCapacity = 22, BulletOverrideCapacity = 23, BulletOverrideConsume = 24);

// The single weapon types, then the groups that stand for several of them.
ENGINE_ENUM(WeaponType, None = 0, SwordAndShield = 1, DualSword = 2, MagicBall = 3, Bow = 4, TwoHandSword = 5,
            Katana = 6, Spear = 7, HammerAndShield = 8, Old_StaffIce = 9, Old_StaffArcane = 10, CrossBow = 11,
            Rapier = 12, Gauntlets = 13, Tachi = 14, All = 51, Melee = 52, Range = 53, Magic = 54,
            Shield = 55, Zombie = 101);

inline constexpr int kFirstWeaponType = static_cast<int>(WeaponType::SwordAndShield);
inline constexpr int kLastWeaponType = static_cast<int>(WeaponType::Tachi);

// Where an item came from. A drop passes its own id on as the source, so any drop id can occur here.
ENGINE_ENUM(ItemSource, Unknown = 0, Enemy = 1001, EnemyElite = 1002, Shop = 1003, Room = 1004,
            StartShop = 1005, TriggerEnemy = 1006, Gamble = 1007, SelectFromThree = 1014);

namespace UsageExtensions {
// Whether a run is built on such items: weapons and the four power-up scrolls.
bool IsCore(Usage usage);
// The order in which items are picked up automatically, lowest first.
int AutoPowerUpPriority(Usage usage);
}  // namespace UsageExtensions

namespace WeaponTypeExtension {
// The same list with every group replaced by its members.
std::vector<WeaponType> WeaponTypesExtract(const std::vector<WeaponType>& types);
// Whether the type is the required one, or a member of the required group.
bool IsWeaponType(WeaponType type, WeaponType required);
}  // namespace WeaponTypeExtension

}  // namespace game
