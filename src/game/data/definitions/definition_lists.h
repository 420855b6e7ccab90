#pragma once

#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"

namespace game {

struct EffectDataList;

// The settings assets that hold the definitions. Only the registry reads them.

struct EffectNewList : Asset {
  ENGINE_CLASS(EffectNewList)
  std::vector<EffectDataNew> list;
};

// Which effects may be rolled where, each as a range text such as "10000-10099,!10007".
struct EffectNewRandomRange : Asset {
  ENGINE_CLASS(EffectNewRandomRange)
  std::string rangeWeapons;
  std::string rangeEquips;
  std::string rangePowerUps;
  std::string rangeCharacterPowerUps;
  std::string rangeBackWeaponsOnly;
};

struct SkillDataList : Asset {
  ENGINE_CLASS(SkillDataList)
  std::vector<SkillDataNew> list;
  std::vector<SkillEnhanceData> enhances;

  // The skills, then the enhancements.
  void Init();
  // Before the list is written out: the tables in use go back into the parallel lists.
  void OnSaving();
};

struct WeaponTypeSetting : Asset {
  ENGINE_CLASS(WeaponTypeSetting)
  AssetRef<EffectDataList> effectList;  // The older effects; not read.
  std::vector<OneWeaponTypeSetting> weapons;
};

}  // namespace game
