#pragma once

#include "game/foundation/types/level_setting_id.h"
#include "game/prelude.h"

namespace game {

ENGINE_ENUM(LevelSettingOption, None = 0, Prefab = 1, Room = 2, RandomRoom = 4, Block = 8,
            RandomRotate90 = 16);
ENGINE_FLAGS(LevelSettingOption);

// One level of the campaign.
struct LevelMetaSetting {
  ENGINE_RECORD(LevelMetaSetting)
  int id = 0;  // chapter * 100 + section
  int chapter = 0;
  int section = 0;
  int showChapter = 0;
  int showSection = 0;  // Above 0: a variant of the level that it is shown as.
  std::string showSuffix;
  int unlock = 0;     // The level that must have been passed.
  std::string nexts;  // Empty for the next row; a first id of 0 ends the run.
  int hpScale = 0;
  int attackScale = 0;
  int isBoss = 0;
  int isNextRest = 0;
  int talentMax = 0;
  float coreItemsScale = 0;

  // Derived by Init and the registry.
  std::vector<int> nextLevels;
  int order = 0;  // The levels before it, bosses not counted.

  void Init();
  int ShowChapter() const { return showChapter > 0 ? showChapter : chapter; }
  int ShowSection() const { return showSection > 0 ? showSection : section; }
  bool IsVariantLevel() const { return showSection > 0; }
  std::string GetLevelString() const;
};

// One parameter of a level's generation. A value with a larger maximum is drawn between the two.
struct LevelSettingElement {
  ENGINE_RECORD(LevelSettingElement)
  int level = 0;
  std::string name;
  float floatValue = 0;
  float floatMax = 0;
  int intValue = 0;
  int intMax = 0;
  std::string str;
  std::string optionStr;

  // Derived by Init.
  LevelSettingID id = LevelSettingID::None;
  LevelSettingOption options = LevelSettingOption::None;

  bool IsSaving = false;  // Keeps the first value drawn until Clear.

  void Init();
  int GetInt() const;
  float GetFloat() const;
  // The integer plus the float's share of `baseValue`; at least 1 when there is a share at all.
  int GetRateResult(int baseValue) const;
  bool IsZero() const { return floatValue == 0 && floatMax == 0 && intValue == 0 && intMax == 0; }
  void Clear() const;
  // The kept values move to the copy.
  LevelSettingElement Clone() const;

 private:
  // The last value drawn is kept either way; only a saving entry answers with it again.
  mutable bool haveSavedInt = false;
  mutable int savedInt = 0;
  mutable bool haveSavedFloat = false;
  mutable float savedFloat = 0;
};

// All the generation parameters of one level.
struct LevelBasicSetting {
  OrderedMap<LevelSettingID, LevelSettingElement> dict;
  OrderedMap<LevelSettingID, std::vector<LevelSettingElement>> multiDict{{LevelSettingID::Other, {}}};

  LevelBasicSetting Clone() const;
};

}  // namespace game
