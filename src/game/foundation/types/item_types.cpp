/*
 * Classifies item usages and weapon types by their numbers. Both weapon functions separate single
 * types from groups by numeric range and get a group's members from one lookup, GroupMembers, so a
 * list changed there affects expansion and matching alike.
 */
#include "game/foundation/types/item_types.h"

#include "game/prelude.h"

namespace game {

namespace {

constexpr int kLastGroupValue = 100;

// Empty for anything that is no group.
std::span<const WeaponType> GroupMembers(WeaponType group) {
  using enum WeaponType;
  // The returned span points straight into these arrays, so they have to be static to outlive the
  // call.
  static constexpr WeaponType kAll[] = {
      SwordAndShield,  DualSword,    MagicBall,       Bow,      TwoHandSword, Katana,    Spear,
      HammerAndShield, Old_StaffIce, Old_StaffArcane, CrossBow, Rapier,       Gauntlets, Tachi};
  static constexpr WeaponType kMelee[] = {SwordAndShield, DualSword,       TwoHandSword, Katana,
                                          Spear,          HammerAndShield, Rapier,       Gauntlets};
  static constexpr WeaponType kRange[] = {Bow, CrossBow};
  static constexpr WeaponType kMagic[] = {MagicBall};
  static constexpr WeaponType kShield[] = {SwordAndShield, HammerAndShield};
  switch (group) {
    case All: return kAll;
    case Melee: return kMelee;
    case Range: return kRange;
    case Magic: return kMagic;
    case Shield: return kShield;
    default: return {};
  }
}

}  // namespace

bool UsageExtensions::IsCore(Usage usage) {
  // Relies on the four scrolls being numbered 401 to 404 without a gap; Rune at 501 falls outside.
  return usage == Usage::Weapon || (usage >= Usage::PowerUpScroll && usage <= Usage::PowerUpLevelUp);
}

int UsageExtensions::AutoPowerUpPriority(Usage usage) {
  switch (usage) {
    case Usage::PowerUpScroll: return 100;
    case Usage::PowerUpSpecific: return 200;
    case Usage::PowerUpLevelUp: return 300;
    case Usage::PowerUpHeart: return 400;
    case Usage::Gold: return 500;
    case Usage::Weapon: return 700;
    default: return 10000;
  }
}

std::vector<WeaponType> WeaponTypeExtension::WeaponTypesExtract(const std::vector<WeaponType>& types) {
  std::vector<WeaponType> extracted;
  for (WeaponType type : types) {
    const int value = static_cast<int>(type);
    // Only 15 to 100 is treated as a group. None (0) and Zombie (101) pass through unchanged.
    if (value <= kLastWeaponType || value > kLastGroupValue) {
      extracted.push_back(type);
      continue;
    }
    const auto members = GroupMembers(type);
    // A number in the group range without members is logged and adds nothing. Overlapping groups
    // are not merged: Melee followed by Shield yields SwordAndShield twice.
    if (members.empty()) LogError("not this weapontype {}", EnumName(type));
    extracted.insert(extracted.end(), members.begin(), members.end());
  }
  return extracted;
}

bool WeaponTypeExtension::IsWeaponType(WeaponType type, WeaponType required) {
  const int value = static_cast<int>(required);
  if (value >= kFirstWeaponType && value <= kLastWeaponType) return type == required;
  // None and Zombie have no members, so as the required type they match nothing.
  return std::ranges::count(GroupMembers(required), type) > 0;
}

}  // namespace game
