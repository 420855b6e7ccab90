// The session's set-up, its levels and its experience.
#include "game/flow/game_session.h"

#include "engine/core/exchange_id.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_setting.h"
#include "game/flow/game.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr int kTutorialCharacter = 1;
constexpr int kSeedFactor = 123;

// A function-local static is made on first use, so code that runs during static initialisation can
// already ask for it.
std::shared_ptr<GameSession>& CurrentSession() {
  static std::shared_ptr<GameSession> session;
  return session;
}

}  // namespace

// Creates a blank session when there is none. The reference is to the slot itself, so after
// SetAsInstance it shows the new session; copy the pointer to hold on to one run.
const std::shared_ptr<GameSession>& GameSession::Shared() {
  std::shared_ptr<GameSession>& session = CurrentSession();
  if (!session) session = std::make_shared<GameSession>();
  return session;
}

// Passing null empties the slot, and the next call of Shared makes a fresh session.
void GameSession::SetAsInstance(std::shared_ptr<GameSession> session) {
  CurrentSession() = std::move(session);
}

// ---- Set-up and end

void GameSession::InitSession(int chapter, int section, SpecialLevelType specialLevel, int difficulty,
                              GameMode mode) {
  SaveData& userData = UserDataManager::UserData();
  // The raised counter reaches the disk with the save at the end of this method.
  sessionId = ++userData.lastSessionId;
  // Names the run to the game service, so no two starts of the game may share it, whatever their seed.
  sessionUniqueId = engine::NewExchangeId();
  std::erase(sessionUniqueId, '-');
  // Comes before anything is drawn at random, so that characters, weapons and item numbers follow
  // from the seed.
  DetermineRandomSeed();
  ChooseDifficultyAndMode(difficulty, mode);
  // Has to precede SetLevel, which leaves the level type alone when it finds a special one. The
  // mode is settled earlier still, because SetLevel reads it.
  SetSpeicalLevel(specialLevel);
  SetLevel(chapter, section);
  // Players set beforehand are kept. The 0 stands for no choice, and InitPlayerInfoPart1 replaces
  // it.
  if (playerInfos.empty()) {
    SetPlayer(0, {specialLevel == SpecialLevelType::Guidance ? kTutorialCharacter : 0});
  }
  for (const auto& player : playerInfos) {
    if (player) InitPlayerInfoPart1(*player);
  }
  // The backpack exists only since part 1.
  if (!playerInfos.empty() && playerInfos[0]) playerInfos[0]->backpack->SetAsInstance();
  // The pools read the characters and talents that part 1 settled, and they stand before part 2
  // hands out the weapons.
  InitCharacterWeaponsPool();
  InitCharacterPowerUpPool();
  InitAllLevelItemNumbers();
  DataManager::Instance().InitWeaponMagicRate();
  for (const auto& player : playerInfos) {
    if (player) InitPlayerInfoPart2(*player);
  }
  // Comes last because the weapon talent looks at the weapon that part 2 equipped.
  for (const auto& player : playerInfos) {
    if (player) CheckMetaStartEnhance(*player);
  }
  Inited = IsFirstEnterGameScene = true;
  // SetLevel has loaded the chapter of the level's own row meanwhile, so the tutorial chapter is
  // put back.
  if (specialLevel == SpecialLevelType::Guidance) UseTutorialChapter();
  time = 0;
  Experience = 0;
  UserDataManager::SaveUserData();
}

// Takes the first choice that is set: the argument, the saved one, then a default. A debug choice
// beats them all. With argument 0, saved 3 and a debug value of 2 the run gets 2; without the
// debug value it gets 3.
void GameSession::ChooseDifficultyAndMode(int difficulty, GameMode mode) {
  const SaveData& userData = UserDataManager::UserData();
  const DebugSettings& debug = DebugSettings::Instance();
  DataManager& data = DataManager::Instance();
  if (difficulty == 0) difficulty = userData.difficulty;
  if (difficulty == 0) {
    const DifficultySettings* first = data.GetDifficultySettingsByOrder(0);
    difficulty = first ? first->difficultyId : 0;
  }
  if (debug.selectDifficulty > 0) difficulty = debug.selectDifficulty;
  difficultyId = difficulty;

  if (mode == GameMode::None) mode = userData.gameMode;
  if (mode == GameMode::None) mode = GameMode::Classic;
  if (debug.selectGameMode != GameMode::None) mode = debug.selectGameMode;
  gameMode = mode;

  CurrentDifficultySettings = data.GetDifficultySettingsById(difficultyId);
}

void GameSession::InitSessionWithId(int levelId) {
  bool isRest = TryDecodeRestLevelId(levelId);
  const LevelMetaSetting* row = DataManager::Instance().GetLevelMetaSettingById(levelId);
  InitSession(row ? row->chapter : 0, row ? row->section : 0);
  // InitSession has just set the type from the level's row, so the rest type can only be put in
  // afterwards.
  if (isRest) levelType = LevelType::Rest;
}

void GameSession::SetPlayer(int index, std::vector<int> charIds, int networkId, std::string name) {
  if (index < 0) return;
  // Slots that are skipped stay null: setting player 2 in an empty list leaves 0 and 1 empty,
  // which is why the loops over playerInfos test each entry.
  if (std::ssize(playerInfos) <= index) playerInfos.resize(index + 1);
  auto player = std::make_shared<SessionPlayerInfo>();
  player->index = index;
  player->networkId = networkId;
  player->name = name.empty() ? "Unnamed" : std::move(name);
  // Reads the size before the next line moves the ids away.
  player->characterBackupSkill.assign(charIds.size(), 1);
  player->characterIds = std::move(charIds);
  playerInfos[index] = std::move(player);
}

void GameSession::DetermineRandomSeed() {
  const DebugSettings& debug = DebugSettings::Instance();
  if (debug.useStationaryRandom) {
    currentSeed = debug.staionaryRandomSeed;
  } else {
    // Wraps around like the 32-bit product that it stands for.
    const uint64_t product = static_cast<uint64_t>(Clock::LocalNow().ticks) * kSeedFactor;
    // Keeps the low 32 bits, so the seed may be negative. The product is formed unsigned, where
    // running over is defined.
    currentSeed = static_cast<int32_t>(static_cast<uint32_t>(product));
  }
  GameFunctions::InitRandomState(currentSeed);
}

// Stricter than the other loops, which pass over empty slots: one empty slot, one missing backpack
// or one character without saved role data refuses the resume. LoadSession relies on that data.
bool GameSession::CanBeResumed(int localPlayerIndex) const {
  if (localPlayerIndex < 0 || localPlayerIndex >= std::ssize(playerInfos)) return false;
  if (!playerInfos[localPlayerIndex]) return false;
  for (const auto& player : playerInfos) {
    if (!player || !player->backpack) return false;
    for (const auto& character : player->characterInfos) {
      if (!character || !character->SavedRoleData()) return false;
    }
  }
  return true;
}

// Restores what follows from the saved fields: role pointers, table rows and pools. The item
// numbers are not drawn again, so the level presets stay as the session holds them.
void GameSession::LoadSession() {
  for (const auto& player : playerInfos) {
    if (!player) continue;
    for (const auto& character : player->characterInfos) {
      if (character) character->data = character->SavedRoleData();
    }
  }
  // Needed before LoadOtherLevelSettings, which finds chapter and section through it.
  LevelMeta = DataManager::Instance().GetLevelMetaSettingById(LevelId);
  const int local = Game::MyPlayerIndex;
  if (local >= 0 && local < std::ssize(playerInfos) && playerInfos[local] && playerInfos[local]->backpack) {
    playerInfos[local]->backpack->SetAsInstance();
  }
  LoadOtherLevelSettings();
  InitCharacterWeaponsPool();
  InitCharacterPowerUpPool();
  CurrentDifficultySettings = DataManager::Instance().GetDifficultySettingsById(difficultyId);
}

// Leaves level, difficulty, mode and seed alone, since InitSession chooses those.
void GameSession::Reset() {
  sessionUniqueId.clear();
  Inited = false;
  // InitSession creates the default player only when this list is empty, so players left here
  // would enter the next run.
  playerInfos.clear();
  gainedRunes = {};
  passFinalLevelAwards.clear();
  time = 0;
  Experience = 0;
  skillBookRefreshCount = 0;
  skillBookBanCount = 0;
  revivedByAdCount = 0;
  gameEndServerResult = RequestServerResult::NotStarted;
  skillThemesChooseRecords.clear();
  for (OrderedMap<int, float>* weights : {&powerUpDynamicWeight, &powerLevelUpDynamicWeight,
                                          &pickingPowerUpDynamicWeight, &pickingPowerLevelUpDynamicWeight}) {
    weights->clear();
  }
}

// ---- The level

int GameSession::Chapter() const { return LevelMeta ? LevelMeta->chapter : 1; }
// Falls back to 1 like the chapter, so LoadOtherLevelSettings has a key even when LevelId has no
// row.
int GameSession::Section() const { return LevelMeta ? LevelMeta->section : 1; }
int GameSession::ShowChapter() const { return LevelMeta ? LevelMeta->ShowChapter() : 1; }
int GameSession::ShowSection() const { return LevelMeta ? LevelMeta->ShowSection() : 1; }
int GameSession::LevelOrder() const { return LevelMeta ? LevelMeta->order : 0; }
bool GameSession::IsVariantLevel() const { return LevelMeta && LevelMeta->IsVariantLevel(); }

int GameSession::LevelIdCombineDifficulty() const {
  return GameFunctions::GetLevelIdCombineDifficulty(difficultyId, LevelId);
}

void GameSession::SetSpeicalLevel(SpecialLevelType type) {
  levelType = type == SpecialLevelType::None ? LevelType::None : LevelType::Speical;
  specialLevelType = type;
  if (type == SpecialLevelType::Guidance) UseTutorialChapter();
}

void GameSession::UseTutorialChapter() {
  chapterSetting = DataManager::Instance().TryGetChapterSetting(0);
  // Without a section setting GetLightSetting goes by the chapter alone.
  ChapterSectionSetting = nullptr;
}

bool GameSession::SetLevel(int chapter, int section) {
  return SetLevel(DataManager::Instance().GetLevelMetaSetting(chapter, section));
}

// Answers false before it changes anything. With dontSetLevelType the caller keeps the current
// type, as a special run does in any case.
bool GameSession::SetLevel(const LevelMetaSetting* levelMeta, bool dontSetLevelType) {
  if (!levelMeta) return false;
  const bool special = levelType == LevelType::Speical;
  if (!special && gameMode == GameMode::Intense) DataManager::Instance().CheckGameMode(levelMeta, gameMode);
  // Tested again because CheckGameMode has been handed the pointer in between.
  if (!levelMeta) return false;
  LevelMeta = levelMeta;
  LevelId = levelMeta->id;
  if (!dontSetLevelType && !special) {
    specialLevelType = SpecialLevelType::None;
    levelType = levelMeta->isBoss >= 1 ? LevelType::Boss : LevelType::Normal;
  }
  // Reads LevelId and LevelMeta, so both are set by now.
  LoadOtherLevelSettings();
  return true;
}

bool GameSession::SetLevelById(int levelId) {
  const bool isRest = TryDecodeRestLevelId(levelId);
  const bool set = SetLevel(DataManager::Instance().GetLevelMetaSettingById(levelId));
  // SetLevel writes the type from the row, so this has to follow it, and only when a level was
  // found.
  if (set && isRest) levelType = LevelType::Rest;
  return set;
}

// The first entry of nextLevels is the ordinary exit and the second the special one. With {12, 30}
// ExitSp leads to 30 and other exits to 12; with {12} ExitSp fails and the level stays.
bool GameSession::NextLevel(ExtraRoomSpecialType exitType, bool isCheat) {
  if (!HasNextLevel(isCheat)) return false;
  const bool special = exitType == ExtraRoomSpecialType::ExitSp;
  if (special && LevelMeta->nextLevels.size() < 2) return false;
  const int target = LevelMeta->nextLevels[special ? 1 : 0];
  const LevelMetaSetting* row = DataManager::Instance().GetLevelMetaSettingById(target);
  return row && SetLevel(row);
}

bool GameSession::NextChapter(bool isCheat) {
  if (!HasNextChapter(isCheat)) return false;
  // Relies on HasNextChapter having refused a session without a level, since LevelMeta is
  // dereferenced.
  return SetLevel(DataManager::Instance().GetNextChapterMetaSetting(*LevelMeta));
}

bool GameSession::HasNextLevel(bool /*isCheat*/) const {
  // A 0 in the first place counts as no next level.
  return LevelMeta && !LevelMeta->nextLevels.empty() && LevelMeta->nextLevels[0] != 0;
}

// Counts as locked when there is no second exit or its id has no row.
bool GameSession::IsNextSpLock() const {
  if (!LevelMeta || LevelMeta->nextLevels.size() < 2) return true;
  const LevelMetaSetting* special = DataManager::Instance().GetLevelMetaSettingById(LevelMeta->nextLevels[1]);
  return !special || GameFunctions::CheckLevelLocked(*special);
}

void GameSession::LoadOtherLevelSettings() {
  DataManager& data = DataManager::Instance();
  // Ids below 1 have no level tables; the tutorial chapter stands in.
  if (LevelId < 1) {
    levelSetting = nullptr;
    LevelBasic = nullptr;
    UseTutorialChapter();
    return;
  }
  levelSetting = data.TryGetLevelSetting(LevelId);
  const LevelBasicSetting* basic = ValueOr(data.levelBasicSettings, LevelId);
  // The session owns a clone, so a change to it during the run does not reach the shared table.
  LevelBasic = basic ? std::make_shared<LevelBasicSetting>(basic->Clone()) : nullptr;
  chapterSetting = data.TryGetChapterSetting(Chapter());
  ChapterSectionSetting = data.TryGetChapterSectionSetting(Chapter(), Section());
}

LevelPresetData* GameSession::GetLevelPreset(const LevelMetaSetting* levelMeta) const {
  if (!levelMeta || levelPresets.empty()) return nullptr;
  // Levels with a shown section look up the preset under the shown chapter and section, others
  // under their own id. When that key has no preset, the one just below is tried: 205, then 204.
  const int key = levelMeta->showSection < 1
                      ? levelMeta->id
                      : DataManager::GetLevelId(levelMeta->showChapter, levelMeta->showSection);
  for (const int candidate : {key, key - 1}) {
    if (const auto found = levelPresets.find(candidate); found != levelPresets.end() && found->second) {
      return found->second.get();
    }
  }
  return nullptr;
}

// A section's override beats the chapter's light, and the chapter's beats the configured default.
// The debug switch forces the default over both.
const LightSetting& GameSession::GetLightSetting() const {
  const LightSetting* light = nullptr;
  if (chapterSetting && !chapterSetting->useDefaultLightSetting) light = &chapterSetting->lightSetting;
  if (ChapterSectionSetting && ChapterSectionSetting->overrideChatperLightSetting) {
    light = &ChapterSectionSetting->lightSetting;
  }
  if (!light || DebugSettings::Instance().useDefaultLightSetting)
    return Game::Configure().defaultLightSetting;
  return *light;
}

// Without difficulty settings nothing is disabled; the same goes for the next method.
bool GameSession::DisableExitElite() const {
  return CurrentDifficultySettings && CurrentDifficultySettings->disableExitElite;
}

bool GameSession::DisableAdsRevive() const {
  return CurrentDifficultySettings && CurrentDifficultySettings->disalbeAdsRevive;
}

}  // namespace game
