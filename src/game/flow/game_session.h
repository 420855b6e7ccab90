#pragma once

#include "game/data/records/game_property_item.h"
#include "game/data/records/level_preset_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/run_session.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/item_types.h"

namespace game {

enum class ExtraRoomSpecialType : int;
struct ChapterSetting;
struct DifficultySettings;
struct LevelSetting;
struct CharacterData;
struct LevelBasicSetting;
struct LevelMetaSetting;
struct LightSetting;

// One offer of power-up themes, and what the player did with it.
struct SkillThemesChooseRecord {
  ENGINE_RECORD(SkillThemesChooseRecord)

  int pickUpOrder = 0;  // Given when it is recorded.
  std::vector<EffectTheme> themes{};
  SkillBookChooseType chooseType = SkillBookChooseType::None;
  int pickIndex = 0;
  int unusedRefreshCount = 0;
};

// The state of one run: its level, players, seed and difficulty, and the pools and weights that its drops are
// drawn from. It carries the run across the reloads of the dungeon scene, and is saved inside the run save.
class GameSession final : public RunSession {
  ENGINE_RECORD(GameSession)

  static GameSession& Instance() { return *Shared(); }
  static const std::shared_ptr<GameSession>& Shared();
  static void SetAsInstance(std::shared_ptr<GameSession> session);

  // ---- Set-up and end

  // Starts a new run. Difficulty 0 and game mode None stand for those used last.
  void InitSession(int chapter, int section, SpecialLevelType specialLevel = SpecialLevelType::None,
                   int difficulty = 0, GameMode mode = GameMode::None);
  void InitSessionWithId(int levelId);
  void InitAsLoadGame() { ToLoadSession = Inited = IsFirstEnterGameScene = true; }
  void InitAsGuidance() { InitSession(1, 1, SpecialLevelType::Guidance); }
  // A character id of 0 is drawn when the run starts.
  void SetPlayer(int index, std::vector<int> charIds, int networkId = 0, std::string name = {});
  void DetermineRandomSeed();
  // Whether a session that was read from a save holds all that resuming it needs.
  bool CanBeResumed(int localPlayerIndex) const;
  // Rebuilds what the save does not hold.
  void LoadSession();
  void Reset();

  // ---- The level

  // All of these are 1 without a level.
  int Chapter() const override;
  int Section() const override;
  int ShowChapter() const;
  int ShowSection() const;
  int LevelOrder() const override;
  // It stands in for another level, and is shown under that one's number.
  bool IsVariantLevel() const;
  int LevelIdCombineDifficulty() const;
  SpecialLevelType GetSpecialLevelType() const {
    return levelType == LevelType::Speical ? specialLevelType : SpecialLevelType::None;
  }
  bool IsSpeicalLevel(SpecialLevelType type) const override {
    return levelType == LevelType::Speical && specialLevelType == type;
  }
  void SetSpeicalLevel(SpecialLevelType type);

  // Each answers false, changing nothing, when there is no such level.
  bool SetLevel(int chapter, int section);
  bool SetLevel(const LevelMetaSetting* levelMeta, bool dontSetLevelType = false);
  bool SetLevelById(int levelId);
  // `isCheat` marks a developer's jump; it changes no answer.
  bool NextLevel(ExtraRoomSpecialType exitType, bool isCheat);
  bool NextChapter(bool isCheat);
  void SetRestLevel() { levelType = LevelType::Rest; }

  // A first id of 0 ends the run by either exit: a second level is a fork off a way that leads on.
  bool HasNextLevel(bool isCheat = false) const;
  // Asked where the whole run's end is at stake (its last keeper, its final win); the same test.
  bool HasNextLevelReal() const { return HasNextLevel(); }
  bool HasNextChapter(bool isCheat) const { return HasNextLevel(isCheat); }
  // The special exit leads nowhere, or to a level that is still locked.
  bool IsNextSpLock() const override;

  void LoadOtherLevelSettings();
  // A variant level shares the preset of the level that it stands for. Null without one.
  LevelPresetData* GetLevelPreset(const LevelMetaSetting* levelMeta) const;
  LevelPresetData* CurrentLevelPreset() const override { return GetLevelPreset(LevelMeta); }
  const LightSetting& GetLightSetting() const;
  // A difficulty without settings disables neither.
  bool DisableExitElite() const;
  bool DisableAdsRevive() const;

  // ---- Players

  // Puts a fresh character in that slot of the pair.
  std::shared_ptr<PlayerRoleData> ChangeCharacter(int characterIndex, int characterId, int playerIndex);
  // Brings the first player's rune power-ups in line with the runes that are equipped now.
  void CheckRuneChange();
  const std::vector<WeightInt>& GetWeaponTypes() const { return weaponTypes; }
  void AddCharacterWeapons(const CharacterData& character, bool isMain, float scale);

  bool CheckAnyPlayerHaveTalent(EffectSubType metaTalentType) const override;
  // Never below `defaultValue`.
  float FindPlayersHighestTalent(EffectSubType metaTalentType, EffectParameter parameter,
                                 float defaultValue) const override;
  PowerUpStatus* FindPlayersHighestLevelTalent(EffectSubType metaTalentType) const;
  SessionPlayerInfo* LocalPlayerInfo() const override;
  int FindPlayersHighestLevelTalentLevel(EffectSubType metaTalentType) const;

  // ---- Power-up offers. Refreshing halves the chance of what was shown; banishing ends it.

  void RecordSkillThemeChoose(SkillThemesChooseRecord record, bool isNewOrder);
  void RecordPowerUpChoose(bool isLevelUp, std::span<const WeightPowerUp> offered,
                           SkillBookChooseType chooseType, int pickIndex);
  void StartNewPowerUpPicking(bool isLevelUp) { Weights(isLevelUp).picking.clear(); }
  // Not above 0 for a power-up that must not be offered.
  float GetPowerUpDynamicWeight(bool isLevelUp, int powerUpId) const;

  // ---- Account experience earned in this run

  void AddExperience(float exp) { Experience += expMult * exp; }
  void AddExperienceDontMult(float exp) { Experience += exp; }
  void SetExperienceMult(float mult) { expMult = mult; }

  // Saved.
  bool Inited = false;
  LevelType levelType = LevelType::None;
  int LevelId = 0;  // Chapter times 100 plus section.
  std::vector<std::shared_ptr<SessionPlayerInfo>> playerInfos;
  std::shared_ptr<LevelPresetData> LastLeftLevelPreset;
  OrderedMap<int, std::shared_ptr<LevelPresetData>> levelPresets;
  RuneList gainedRunes;
  double time = 0;  // Seconds played.
  int sessionId = 0;
  std::string sessionUniqueId;
  int currentSeed = 0;
  int difficultyId = 0;
  GameMode gameMode = GameMode::None;
  float Experience = 0;
  int skillBookRefreshCount = 0;
  int skillBookBanCount = 0;
  std::vector<SkillThemesChooseRecord> skillThemesChooseRecords;
  int revivedByAdCount = 0;

  // Looked up; any of them may be null.
  const LevelMetaSetting* LevelMeta = nullptr;
  const LevelSetting* levelSetting = nullptr;
  std::shared_ptr<LevelBasicSetting> LevelBasic;  // The run's own copy.
  const ChapterSetting* chapterSetting = nullptr;
  const ChapterSetting* ChapterSectionSetting = nullptr;
  const DifficultySettings* CurrentDifficultySettings = nullptr;
  const DifficultySettings* CurrentDifficulty() const override { return CurrentDifficultySettings; }
  const std::shared_ptr<LevelBasicSetting>& LevelBasicSettings() const override { return LevelBasic; }
  int CurrentLevelId() const override { return LevelId; }
  const LevelMetaSetting* LevelMetaSettings() const override { return LevelMeta; }
  const LevelSetting* LevelSettings() const override { return levelSetting; }
  const ChapterSetting* ChapterSettings() const override { return chapterSetting; }
  const ChapterSetting* SectionSettings() const override { return ChapterSectionSetting; }
  const std::vector<std::shared_ptr<SessionPlayerInfo>>& PlayerInfos() const override { return playerInfos; }

  bool ToLoadSession = false;          // It is to be replaced by the run save's.
  bool ToLoadGame = false;             // The level is to be restored from the run save.
  bool IsFirstEnterGameScene = false;  // The next level is the first since the run began or was resumed.

  std::vector<GamePropertyItem> passFinalLevelAwards;
  RequestServerResult gameEndServerResult = RequestServerResult::NotStarted;
  GameEndSettleType gameEndSettleType = GameEndSettleType::None;

 private:
  // Factors by power-up id; an absent one is 1.
  // The lasting and the per-offer weights of one kind of offer.
  struct OfferWeights {
    OrderedMap<int, float>& lasting;
    OrderedMap<int, float>& picking;
  };

  OfferWeights Weights(bool isLevelUp) {
    return isLevelUp ? OfferWeights{powerLevelUpDynamicWeight, pickingPowerLevelUpDynamicWeight}
                     : OfferWeights{powerUpDynamicWeight, pickingPowerUpDynamicWeight};
  }
  void ChooseDifficultyAndMode(int difficulty, GameMode mode);
  void UseTutorialChapter();
  void InitPlayerInfoPart1(SessionPlayerInfo& player);
  void InitPlayerInfoPart2(SessionPlayerInfo& player) const;
  void ChooseMissingCharacters(std::vector<int>& ids) const;
  // The record of the player it is made for stays as it is.
  std::shared_ptr<SessionCharacterInfo> InitCharacterInfoPart1(const SessionPlayerInfo& playerInfo,
                                                               int characterId, bool isBackup) const;
  void InitCharacterInfoPart2(SessionCharacterInfo& character) const;
  void InitMetaPowerUp(SessionPlayerInfo& player) const;
  void InitRunePowerUp(SessionPlayerInfo& player) const;
  void CheckMetaStartEnhance(SessionPlayerInfo& player) const;
  void InitCharacterWeaponsPool();
  void InitCharacterPowerUpPool() const;
  void InitAllLevelItemNumbers();
  void InitBossLevelPresets(std::span<const GameConst::CoreDropSettings> dropSettings);
  void InitOneTypeItemNumbers(GameConst::CoreDropSettings dropSetting);
  // The setting may be replaced and the total changed.
  static void TryOverrideDropSetting(GameConst::CoreDropSettings& dropSetting, int& total,
                                     DifficultySettings::DropOverrideType overrideType,
                                     std::span<const DifficultySettings::DropScale> itemDropScale,
                                     std::span<const GameConst::CoreDropSettings> itemDropOverride);
  void PlaceShopAds();

  SpecialLevelType specialLevelType = SpecialLevelType::None;
  float expMult = 1;
  // Lasting for the run and saved with it: absent is 1, -1 is banished.
  OrderedMap<int, float> powerUpDynamicWeight;
  OrderedMap<int, float> powerLevelUpDynamicWeight;
  // Within the present offer only; not saved.
  OrderedMap<int, float> pickingPowerUpDynamicWeight;
  OrderedMap<int, float> pickingPowerLevelUpDynamicWeight;
  std::vector<WeightInt> weaponTypes;
  std::vector<WeaponType> mainCharacterWeapons;
  std::vector<WeaponType> otherCharacterWeapons;
  // The presets of the run's ordinary and boss levels, in level order, while the item numbers are set up.
  std::vector<std::shared_ptr<LevelPresetData>> levelNormalList;
  std::vector<std::shared_ptr<LevelPresetData>> levelBossList;
};

}  // namespace game
