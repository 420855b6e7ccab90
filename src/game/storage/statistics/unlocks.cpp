// The game modes, and the levels and modes that the player's past wins unlock.
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/ml_key_extension.h"
#include "game/storage/statistics_manager.h"

namespace game::GameFunctions {

namespace {

constexpr int kIntenseUnlockLevel = 104;
constexpr int kSpecialWinLevel = 304;

std::string Localized(std::string_view memberName) {
  return MLKeyExtension::TextOr(MLKeyExtension::ConvertMLKeyEnumToKeyString(memberName, true), "");
}

}  // namespace

// Modes other than these two have no name and give an empty string.
std::string GetGameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Intense: return Localized("ui_characterSelect_gameMode_intense");
    case GameMode::Classic: return Localized("ui_characterSelect_gameMode_classic");
    default: return {};
  }
}

std::string GetGameModeDesc(GameMode mode) {
  switch (mode) {
    case GameMode::Intense:
      // The text follows the lock at the time of the call, so a caller that keeps it must ask
      // again after a win.
      return Localized(CheckGameModeUnlocked(mode) ? "ui_characterSelect_gameMode_intenseDesc"
                                                   : "ui_characterSelect_gameMode_intenseLock");
    case GameMode::Classic: return Localized("ui_characterSelect_gameMode_classicDesc");
    default: return {};
  }
}

// Classic is open from the start. Intense opens once a listed character has passed its unlock
// level, and other modes count as locked.
bool CheckGameModeUnlocked(GameMode mode) {
  if (mode == GameMode::Classic) return true;
  return mode == GameMode::Intense && CheckHaveEverPassedLevel(kIntenseUnlockLevel);
}

bool CheckHaveEverPassedLevel(int levelId) {
  const DataManager& registry = DataManager::Instance();
  const StatisticsManager& statistics = StatisticsManager::Instance();
  for (const CharacterData* character : registry.characterDataList) {
    // Looks up the row for this character and this level in the lasting statistics, so clearing
    // the run or the level does not lock anything again.
    if (statistics.QueryInt(RecordItem::CharacterLevelPassed, character->id, levelId) > 0) return true;
  }
  // One level can also be proved by a win. For it the second sub-key is a difficulty, not a level,
  // so every pair of character and difficulty is tried until one has a win.
  if (levelId != kSpecialWinLevel) return false;
  for (const CharacterData* character : registry.characterDataList) {
    for (const DifficultySettings* difficulty : registry.difficultySettingsList) {
      if (statistics.QueryInt(RecordItem::CharacterWin, character->id, difficulty->difficultyId) >= 1)
        return true;
    }
  }
  return false;
}

bool CheckLevelLocked(const LevelMetaSetting& levelMeta) {
  // Zero means that nothing has to be passed first. A required level without a setting does not
  // lock either, since the player could not go and pass it.
  if (levelMeta.unlock == 0) return false;
  if (!DataManager::Instance().GetLevelMetaSettingById(levelMeta.unlock)) return false;
  return !CheckHaveEverPassedLevel(levelMeta.unlock);
}

}  // namespace game::GameFunctions
