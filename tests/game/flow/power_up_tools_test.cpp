// The developers' power-up tool picks the better of two weapons by their passives first, then by their attack
// before the weapon type's scale, then by their level.

#include <gtest/gtest.h>

#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_controller.h"

namespace game {
namespace {

// The few traits that the comparison is tried on. The defaults let a case name only what matters
// to it, and its type has no entry in the scales set below.
struct Weapon {
  int passives = 0;
  bool magic = false;
  int attack = 0;
  int level = 1;
  WeaponType type = WeaponType::DualSword;
};

ItemData Make(const Weapon& weapon) {
  ItemData item;
  item.level = weapon.level;
  item.equipData = std::make_shared<EquipData>();
  // Only the number of passives is set; the entries themselves stay at their defaults.
  item.equipData->passives.resize(weapon.passives);
  item.equipData->weaponMagic = weapon.magic ? DamageType::Fire : DamageType::None;
  item.equipData->weaponType = weapon.type;
  item.equipData->attributes = {{AttributeType::Atk, weapon.attack}};
  return item;
}

TEST(PowerUpTools, AWeaponIsBetterByItsPassivesThenItsOwnAttackThenItsLevel) {
  // The comparison reads the weapon scales through the global data manager, so a bare one holding
  // only these constants stands in for the loaded tables.
  DataManager registry;
  GameConst constants;
  constants.weaponAtkScales = {{WeaponType::TwoHandSword, 2}};
  registry.gameConst = &constants;
  DataManager::SetInstance(&registry);
  // In the last case the scale of 2 brings an attack of 30 down to 15, which loses to the other
  // weapon's 20. In the second, one passive and the magic make two against one.
  const struct {
    const char* what;
    Weapon weapon, compareTo;
    bool better;
  } cases[] = {
      {"more passives, less attack", {.passives = 2, .attack = 10}, {.passives = 1, .attack = 50}, true},
      {"its magic counts as a passive", {.passives = 1, .magic = true}, {.passives = 1, .attack = 50}, true},
      {"fewer passives, more attack", {.passives = 1, .attack = 50}, {.passives = 2, .attack = 10}, true},
      {"a higher level, less attack", {.attack = 10, .level = 5}, {.attack = 20}, true},
      {"a higher level, the same attack", {.attack = 10, .level = 5}, {.attack = 10}, true},
      {"equal", {.attack = 10}, {.attack = 10}, false},
      {"its type's scale halves its attack",
       {.attack = 30, .type = WeaponType::TwoHandSword},
       {.attack = 20},
       false},
  };
  for (const auto& [what, weapon, compareTo, better] : cases) {
    EXPECT_EQ(GameController::IsWeaponBetter(Make(weapon), Make(compareTo)), better) << what;
  }
  // The scale alone would leave 15 of the attack of 30; the two passives bring the power up to 45.
  EXPECT_FLOAT_EQ(
      GameController::CalcWeaponPower(Make({.passives = 2, .attack = 30, .type = WeaponType::TwoHandSword})),
      45);
  // The manager and its constants are locals, so the global pointer must be cleared before they
  // go. The checks above are EXPECTs, which do not return early and so cannot skip this line.
  DataManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace game
