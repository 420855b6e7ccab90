#pragma once

#include "game/data/records/item_data.h"
#include "game/foundation/weight_object.h"

namespace game {

ENGINE_ENUM(DropType, None = 0, Item = 1, All = 2, Select = 3);
ENGINE_ENUM(WeaponCommonLevelType, Default = 0);
ENGINE_ENUM(WeaponCommonLevelkey, None = 0, Passive = 1, Attack = 2, Other = 3);

// The pattern that items of one kind are made from.
struct ItemRandomData : ItemData {
  ENGINE_RECORD(ItemRandomData)
  int value1Max = 0;
  int value2Max = 0;
  int factor = 0;
  int factorAdd = 0;
  int special = 0;  // Not 0: never the row of its usage. 1: a weapon without random passives.

  // Derived by Init.
  std::vector<std::string> iconNames;

  void Init();
  std::shared_ptr<ItemData> GenRandom() const;
  int Factor(int atLevel) const { return factor + atLevel * factorAdd; }
};

// The name and looks of one type of equipment at one level.
struct EquipRandomData {
  ENGINE_RECORD(EquipRandomData)
  int id = 0;
  EquipType type = EquipType::None;
  WeaponType weaponType = WeaponType::None;
  std::string name;
  int level = 0;
  int iconId = 0;
  std::string iconName;  // One name, or several to pick from.
  std::string iconDrop;
  std::string skin;
  std::string trailMat;
  std::string fixedValue;
  std::string randomValue;
  float skill = 0;
  std::string passive;
  int passiveFixed = 0;

  // Derived by Init.
  std::vector<std::vector<int>> fixedValueArray;
  std::vector<std::vector<int>> randomValueArray;
  std::vector<std::string> iconNames;
  std::vector<std::string> iconDropNames;

  void Init();
  // Gives the item its equipment part, unless it has one.
  void GenRandom(ItemData& item) const;
  void FillMetaData(ItemData& item) const;
  // Both take a group of attribute type, lowest and highest value.
  static void GenAttributes(const std::vector<int>& values, EquipData& equip, float scale = 1);
  static void GenEnhanceAttributes(const std::vector<int>& values, EquipData& equip);
};

// One entry of a drop. The first entry also says what kind of drop it is.
struct DropRow : WeightObject {
  ENGINE_RECORD(DropRow)
  int id = 0;  // 0 continues the drop above.
  DropType type = DropType::None;
  int subId = 0;  // The drop that this entry rolls.
  int itemId = 0;
  int itemLevel = 0;  // 0 for a random one.
  ItemType itemType = ItemType::None;
  Usage itemUsage = Usage::None;
  int amountMin = 0;  // How often the entry is rolled; in a selection, how often it can be picked.
  int amountMax = 0;
  float chance = 0;  // 0 for always.
  int alwaysInclude = 0;
  std::string selectWeight;  // "count,weight|count,weight": how many entries a selection picks.

  // Derived by Init.
  std::vector<WeightInt> selectNumPool;

  void Init();
  int GetRandomNum() const;
  int GetMaxNum() const;
  int GetRandomAmount() const;
  int GetMaxAmount() const { return std::max({1, amountMin, amountMax}); }
};

struct Drops {
  int id = 0;
  std::vector<DropRow> rows;

  const DropRow& Main() const { return rows.front(); }
};

// One level that an item may have when it is found in some section.
struct DropsLevel : WeightObject {
  ENGINE_RECORD(DropsLevel)
  int id = 0;
  ItemType type = ItemType::None;
  int dungeonLevel = 0;  // The section; 0 for what a run starts with.
  int itemLevel = 0;
  int shop = 0;
  float plusDLevel = 0;  // Levels added for each level of the run that lies behind.
};

// How an element behaves on a weapon.
struct WeaponMagicSetting {
  ENGINE_RECORD(WeaponMagicSetting)
  int id = 0;
  DamageType type = DamageType::All;
  std::string bulletSuffix;
  int effectDamage = 0;  // The effect that its hits can apply.
  float chanceAttack = 0;
  float chanceSkill = 0;
  float chanceEffect = 0;
  float weaponAttack = 0;  // These two are the chances when the element is the weapon's own.
  float weaponSkill = 0;
};

// What weapons of one level roll for one key.
struct WeaponCommonLevelData {
  ENGINE_RECORD(WeaponCommonLevelData)
  int id = 0;
  int level = 0;
  WeaponCommonLevelType type = WeaponCommonLevelType::Default;
  WeaponCommonLevelkey key = WeaponCommonLevelkey::None;
  float valueStart = 0;
  float valueEnd = 0;
  // Groups of probability and number of passives, or of attribute type, low and high. A first value of 0
  // takes the probability that the other groups leave.
  std::string valueStr;

  // Derived by Init.
  std::vector<std::vector<float>> Array;

  void Init();
};

}  // namespace game
