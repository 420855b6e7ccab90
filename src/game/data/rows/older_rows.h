#pragma once

#include "game/foundation/types/item_types.h"
#include "game/foundation/weight_object.h"
#include "game/prelude.h"

// Record types of tables the game has outgrown. No table is read into them any more; they keep the shapes
// that older designer files were written in.
namespace game {

struct EffectDataList;

// How a combined drop rolls its rows: every one, or a weighted choice.
ENGINE_ENUM(DropCombineType, All = 0, Select = 1);

// One drop of a combined drop: the drop rolled, and how often.
struct DropsCombineRow : WeightObject {
  ENGINE_RECORD(DropsCombineRow)
  int id = 0;
  DropCombineType type = DropCombineType::All;
  int dropId = 0;
  int amountMin = 0;
  int amountMax = 0;
};

// A drop made of other drops.
struct DropsCombine {
  ENGINE_RECORD(DropsCombine)
  int id = 0;
  DropCombineType type = DropCombineType::All;
  std::vector<DropsCombineRow> rows;
};

// A skill of the account's progression before talents replaced it.
struct MetaSkillData : WeightObject {
  ENGINE_RECORD(MetaSkillData)
  int id = 0;
  int type = 0;
  std::string name;
  std::string desc;
  int iconId = 0;
  std::string iconName;

  void Init() {}
};

ENGINE_ENUM(PassiveType, None = 0);
ENGINE_ENUM(PassiveTiming, None = 0);

// A passive in the format that came before effect definitions.
struct PassiveData {
  ENGINE_RECORD(PassiveData)
  int id = 0;
  std::string name;
  std::string desc;
  std::string note;
  PassiveType type = PassiveType::None;
  int subType = 0;
  PassiveTiming timing = PassiveTiming::None;
  int condition = 0;
  int target = 0;
  float powerRatio = 0;
  float powerRatioAdd = 0;
  float powerValue = 0;
  float powerValueAdd = 0;
  float effectValue = 0;
  float effectRatio = 0;
  float chance = 0;
  int chanceType = 0;
  float time = 0;
  int num = 0;
  float conditionValue1 = 0;
  float conditionValue2 = 0;
  std::string weapon;  // weapon types, comma-separated
  std::vector<WeaponType> weaponArray;
  std::vector<int> equipArray;
  std::string stringValue;
  std::string iconName;
  int iconId = 0;
  std::string prefabs;
  int effect = 0;
  int price = 0;
  int strength = 0;

  // Reads `weapon` unless the weapons are listed already, and opens every group into its members.
  void Init();
  // The name, then ": " and the description when there is one.
  std::string GetDesc() const;
  const std::string& GetDescWithoutName() const { return desc; }
};

// The list asset that held the older passives.
struct PassiveDataList : Asset {
  ENGINE_CLASS(PassiveDataList)
  AssetRef<EffectDataList> effectList;  // The older effects.
  std::vector<PassiveData> list;
};

}  // namespace game
