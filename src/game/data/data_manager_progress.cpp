// Talent prices, unlocked difficulties and the walk through levels.
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_session.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/storage/statistics_manager.h"

namespace game {

namespace {

// Returned for an unknown talent and for a talent without prices, so callers get a plain number in
// both cases and no separate error.
constexpr int kUnknownTalentPrice = 9999;

// One win by a single character is enough for the whole difficulty; with no characters in the
// table the answer is false.
bool AnyCharacterWon(const DataManager& registry, int difficultyId) {
  const StatisticsManager& statistics = StatisticsManager::Instance();
  return std::ranges::any_of(registry.characterDataList, [&](const CharacterData* character) {
    return statistics.QueryInt(RecordItem::CharacterWin, character->id, difficultyId) > 0;
  });
}

}  // namespace

// ---- Talents and difficulties

int DataManager::GetTalentPrice(int id, int level) const {
  const MetaTalentData* talent = ValueOr(metaTalentDict, id);
  if (!talent || talent->prices.empty()) return kUnknownTalentPrice;
  // Levels count from 1, the list from 0. With three prices, level 2 reads index 1, level 5 is
  // held at index 2, and level 0 or below reads index 0. The check for an empty list has to come
  // first, because size() - 1 would wrap round.
  return talent->prices[std::min<size_t>(std::max(level - 1, 0), talent->prices.size() - 1)];
}

int DataManager::GetDifficultyIndexById(int id) const {
  for (size_t i = 0; i < difficultySettingsList.size(); ++i) {
    if (difficultySettingsList[i]->difficultyId == id) return static_cast<int>(i);
  }
  return -1;
}

const DifficultySettings* DataManager::GetDifficultySettingsById(int id) const {
  const int index = GetDifficultyIndexById(id);
  return index < 0 ? nullptr : difficultySettingsList[index];
}

const DifficultySettings* DataManager::GetDifficultyLowerThanId(int id) const {
  // Starts at 1 because the first difficulty has nothing below it; asking for its id gives null,
  // the same as an unknown id. "Lower" means the entry before it in the list, so the list order
  // matters.
  for (size_t i = 1; i < difficultySettingsList.size(); ++i) {
    if (difficultySettingsList[i]->difficultyId == id) return difficultySettingsList[i - 1];
  }
  return nullptr;
}

const DifficultySettings* DataManager::GetDifficultySettingsByOrder(int order) const {
  if (difficultySettingsList.empty()) return nullptr;
  // Out-of-range orders are held at the ends: with four difficulties, -1 gives the first and 9 the
  // last.
  return difficultySettingsList[std::clamp(order, 0, static_cast<int>(difficultySettingsList.size()) - 1)];
}

// An unknown id counts as locked here, while CheckDifficultyLockedByLower alone answers false for
// it.
bool DataManager::CheckDifficultyLocked(int id) const {
  return !GetDifficultySettingsById(id) || CheckDifficultyLockedByLower(id);
}

bool DataManager::CheckDifficultyLockedByLower(int id) const {
  const DifficultySettings* settings = GetDifficultySettingsById(id);
  const DifficultySettings* lower = GetDifficultyLowerThanId(id);
  if (!settings || !settings->unlockByLowerDifficulty || !lower) return false;
  // A win on the lower difficulty, or on any harder one, unlocks it.
  return std::ranges::none_of(difficultySettingsList, [&](const DifficultySettings* each) {
    // Compares ids, not list positions, so this relies on harder difficulties having higher ids.
    return each->difficultyId >= lower->difficultyId && AnyCharacterWon(*this, each->difficultyId);
  });
}

int DataManager::GetWinnedHardestDifficulty() const {
  int hardest = 0;
  for (const DifficultySettings* each : difficultySettingsList) {
    // The last won entry in list order wins, so the list has to run from easy to hard. Without a
    // win the result stays 0.
    if (AnyCharacterWon(*this, each->difficultyId)) hardest = each->difficultyId;
  }
  return hardest;
}

// ---- Levels

const LevelMetaSetting* DataManager::GetLevelMetaSettingById(int levelId, bool& isRest) const {
  // isRest is written on every call, whether or not a level is found.
  isRest = RunSession::TryDecodeRestLevelId(levelId);
  return GetLevelMetaSettingById(levelId);
}

bool DataManager::HasNextLevel(const LevelMetaSetting& meta) const {
  // A 0 in first place marks the end just as an empty list does.
  return !meta.nextLevels.empty() && meta.nextLevels.front() != 0;
}

bool DataManager::IsMaxSectionInChapter(const LevelMetaSetting& meta) const {
  return meta.section == ValueOr(MaxSection, meta.chapter);
}

const LevelMetaSetting* DataManager::GetNextLevelMetaSetting(const LevelMetaSetting& meta) const {
  // If the next section has no row, the walk does not stop but goes on to the next chapter: from
  // 1-3 with 1-4 absent, the result is 2-1.
  if (meta.section < ValueOr(MaxSection, meta.chapter)) {
    if (const LevelMetaSetting* next = GetLevelMetaSetting(meta.chapter, meta.section + 1)) return next;
  }
  if (meta.chapter < DataMaxChapter) return GetLevelMetaSetting(meta.chapter + 1, 1);
  return nullptr;
}

const LevelMetaSetting* DataManager::GetNextChapterMetaSetting(const LevelMetaSetting& meta) const {
  if (meta.chapter >= DataMaxChapter) return nullptr;
  return GetLevelMetaSetting(meta.chapter + 1, 1);
}

void DataManager::CheckGameMode(const LevelMetaSetting*& levelMeta, GameMode gameMode) const {
  if (gameMode != GameMode::Intense) return;
  const auto inIntense = [&](const LevelMetaSetting* row) {
    return std::ranges::find(tables->levelMetaIntenseList, row) != tables->levelMetaIntenseList.end();
  };
  // Walks forward from the given level to the first one that belongs to the intense list,
  // comparing row pointers, so both lists must share the same row objects. A null level skips the
  // walk and gets the first intense row.
  for (const LevelMetaSetting* row = levelMeta; row; row = GetNextLevelMetaSetting(*row)) {
    if (inIntense(row)) {
      levelMeta = row;
      return;
    }
  }
  // Nothing intense lies ahead, so the run starts over at the first intense level, or gets null if
  // there is none.
  levelMeta = tables->levelMetaIntenseList.empty() ? nullptr : tables->levelMetaIntenseList.front();
}

const std::vector<const LevelMetaSetting*>& DataManager::GetLevelMetaList(GameMode gameMode) const {
  return gameMode == GameMode::Intense ? tables->levelMetaIntenseList : tables->levelMetaList;
}

std::vector<const LevelMetaSetting*> DataManager::GetLevelMetaInvariantList(GameMode gameMode) const {
  std::vector<const LevelMetaSetting*> rows;
  for (const LevelMetaSetting* row : GetLevelMetaList(gameMode)) {
    if (row->showSection == 0) rows.push_back(row);
  }
  return rows;
}

}  // namespace game

namespace game {

const PaletteTilesSetting* DataManager::GetPaletteSetting(int chapter, int section) const {
  const auto prepared = [](PaletteTilesSetting* setting) {
    if (setting) setting->Init();
    return setting;
  };
  // A section may have its own palette: chapter 2, section 3 looks for
  // "C2/Chapter2PaletteTilesSetting_S3" first. When that is absent, or the section is 0, the
  // palette of the whole chapter is used. Init runs on whichever one is found before it is handed
  // out.
  if (section != 0) {
    const std::string name =
        fmt::format("C{0}/Chapter{1}PaletteTilesSetting_S{2}", chapter, chapter, section);
    if (auto* setting = ResourceManager::GetResource<PaletteTilesSetting>(ResType::SettingsAsset, name))
      return prepared(setting);
  }
  return prepared(ResourceManager::GetResource<PaletteTilesSetting>(
      ResType::SettingsAsset, fmt::format("C{0}/Chapter{1}PaletteTilesSetting", chapter, chapter)));
}

const PaletteTilesSetting* DataManager::GetMinimapPaletteSetting() const {
  auto* setting =
      ResourceManager::GetResource<PaletteTilesSetting>(ResType::SettingsAsset, "MiniMapPaletteSetting");
  if (setting) setting->Init();
  return setting;
}

}  // namespace game
