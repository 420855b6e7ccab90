#pragma once

#include "game/data/settings/game_const.h"
#include "game/foundation/types/ml_string.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

// One difficulty that the player can choose.
struct DifficultySettings : Asset {
  ENGINE_CLASS(DifficultySettings)
  ENGINE_NESTED_ENUM(DropOverrideType, None = 0, Scale = 1, Override = 2);

  struct DropForLevel {
    ENGINE_RECORD(DropForLevel)
    int levelId = 0;
    int dropId = 0;
  };

  struct DropScale {
    ENGINE_RECORD(DropScale)
    Usage usage = Usage::None;
    float scale = 0;
  };

  int difficultyId = 0;
  MLString difficultyName;
  MLString difficultyDesc;
  bool unlockByLowerDifficulty = false;
  bool showInScreenCorner = false;

  int enemiesAiLevel = 0;  // Picks the monsters' "_lv" templates.
  float enemiesHpScale = 1;
  float enemiesAtkScale = 1;
  float enemiesAttackSpeed = 1;
  float enemiesAmountScale = 1;
  float eliteAmountScale = 1;
  float eliteAmountAdd = 0;
  int triggerRoomWaveAdd = 0;
  int exitEliteGen = 1;
  bool disableExitElite = false;

  float bossHpScale = 1;
  float bossAtkScale = 1;
  bool bossOverrideSecondPhaseRatio = false;
  float bossSecondPhaseRatio = 0.5f;
  float bossHurtPotionDropRatio = 1;
  // A boss's treasure is that of its level, else that of its chapter, else the single one.
  int bossTreasureDropId = 0;
  std::vector<int> bossTreasureDropIds;
  std::vector<DropForLevel> bossTreasureIdForLevels;

  int runeShopAmount = 0;
  int runeShopRare = 0;
  float runeShopKnownRatio = 0;

  DropOverrideType coreDropOverrideType = DropOverrideType::None;
  std::vector<DropScale> itemDropScale;
  std::vector<GameConst::CoreDropSettings> CoreDropSettingsList;
  bool disalbeAdsRevive = false;
};

// What differs between builds of the game. Its drop override is applied before the difficulty's.
struct VersionSettings : Asset {
  ENGINE_CLASS(VersionSettings)
  std::string versionTag;
  int versionEdition = 0;             // Saved with the user data, as the application's version is.
  bool disableMultiLanguage = false;  // Simplified Chinese, whatever the options say.
  bool hideAppVersion = false;        // No corner label with the account, run and build.
  bool disableGameProgression = false;
  bool disableDungeonSave = false;  // A run is never saved, so it cannot be resumed.
  float expMultiply = 0;            // 0 for none.
  DifficultySettings::DropOverrideType coreDropOverrideType = DifficultySettings::DropOverrideType::None;
  std::vector<DifficultySettings::DropScale> itemDropScale;
  std::vector<GameConst::CoreDropSettings> CoreDropSettingsList;
};

struct AssetRefChange {
  ENGINE_RECORD(AssetRefChange)
  AssetRef<Template> assetFrom;
  AssetRef<Template> assetTo;
};

struct MaterialsSetting {
  ENGINE_RECORD(MaterialsSetting)
  AssetRef<Material> materialUIHueShift;
  AssetRef<Material> materialHpHue;
};

// What is shown in place of blood, where a build may not show any.
struct CensorSettings : VersionSettings {
  ENGINE_CLASS(CensorSettings)
  Color deadBloodColor{0, 1, 0, 1};
  MaterialsSetting mats;
  std::vector<AssetRefChange> assetRefChange;

  // Derived by Init.
  std::map<std::string, AssetRefChange> assetRefChangeDict;  // By the address of what is replaced.

  void Init();
};

}  // namespace game
