// Reworking a hero's abilities during a run, talent prices, unlocked difficulties and the walk through
// levels.
#include "game/data/records/player_role_data.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/session_player_info.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/player/player_entity.h"
#include "game/storage/statistics_manager.h"

namespace game {

namespace {

constexpr int kUnknownTalentPrice = 9999;

bool AnyCharacterWon(const DataManager& registry, int difficultyId) {
  const StatisticsManager& statistics = StatisticsManager::Instance();
  return std::ranges::any_of(registry.characterDataList, [&](const CharacterData* character) {
    return statistics.QueryInt(RecordItem::CharacterWin, character->id, difficultyId) > 0;
  });
}

bool AllowedFor(const PowerUpData& row, int characterId) {
  return row.characterArray.empty() ||
         std::ranges::find(row.characterArray, characterId) != row.characterArray.end();
}

}  // namespace

// ---- Abilities

DataManager::Offer DataManager::ResetAbility(PlayerEntity* player, const PowerUpData& powerUpData,
                                             std::vector<int>* levelOlds) const {
  if (levelOlds) levelOlds->clear();
  if (!powerUpData.IsSkill())
    return RandomChangePassiveAbillity(player ? player->data.get() : nullptr, powerUpData, levelOlds);
  Offer result;
  if (player) {
    if (auto entry = RandomChangeAbilityByType(*player, powerUpData.type))
      result.push_back(std::move(*entry));
  }
  if (levelOlds) levelOlds->push_back(0);
  return result;
}

std::optional<WeightPowerUp> DataManager::RandomChangeAbilityByType(PlayerEntity& player,
                                                                    PowerUpType type) const {
  PlayerRoleData& role = *player.data;
  const std::shared_ptr<PowerUpStatus> owned = role.FindPowerUp(type);
  if (!owned) return std::nullopt;
  PowerUpList candidates;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    if (row->type == type && AllowedFor(*row, role.characterId()) && row != owned->data)
      candidates.push_back(row);
  }
  const PowerUpData* picked = CommonFunctions::RandomElement(candidates);
  if (!picked || picked->id == owned->id) return std::nullopt;
  const auto added = role.AddPowerUp(picked, owned->level, owned, PowerUpSource::Unknown, 0);
  WeightPowerUp entry(picked, 0, Ref<PlayerEntity>(&player));
  entry.fromLevel = 0;
  entry.levelAdd = entry.level = added->level;
  return entry;
}

DataManager::Offer DataManager::RandomChangePassiveAbillity(PlayerRoleData* playerData,
                                                            const PowerUpData& powerUpData,
                                                            std::vector<int>* levelOlds) const {
  SessionPlayerInfo* info = GameController::MyPlayerInfo();
  std::shared_ptr<PowerUpStatus> removed;
  if (powerUpData.IsShare() || !playerData) {
    if (!info) return {};
    for (const auto& status : info->powerUpStatuses) {
      if (status->data == &powerUpData) removed = status;
    }
    if (removed) info->RemovePowerUp(&powerUpData);
  } else {
    removed = playerData->FindPowerUp(powerUpData.id);
    if (removed) playerData->RemovePowerUp(&powerUpData, PowerUpSource::Unknown, 0);
  }
  if (!removed) return {};
  int poolCount = 0;
  Offer offered = GetRandomPowerUps(
      poolCount, {.count = 3, .except = &powerUpData, .levelUpSum = removed->level, .dontLimitRole = true});
  Offer result;
  for (WeightPowerUp& entry : offered) {
    if (entry.level == 0) continue;
    if (PlayerEntity* player = entry.player.Get(); player && player->data) {
      player->data->AddPowerUp(entry.data, entry.level, entry.replace, PowerUpSource::RandomChange, 0);
    } else if (info) {
      info->AddPowerUp(entry.data, entry.level, PowerUpSource::RandomChange, 0);
    }
    if (levelOlds) levelOlds->push_back(entry.fromLevel);
    result.push_back(std::move(entry));
  }
  return result;
}

void DataManager::ResetAbilities(PlayerEntity& player) const {
  for (PowerUpType type : {PowerUpType::RollSkill, PowerUpType::NormalSkill, PowerUpType::UltraSkill})
    RandomAbilityByType(player, type);
  RandomPassiveAbilities(player);
}

void DataManager::RandomAbilityByType(PlayerEntity& player, PowerUpType type) const {
  PlayerRoleData& role = *player.data;
  const std::shared_ptr<PowerUpStatus> owned = role.FindPowerUp(type);
  if (!owned) return;
  PowerUpList candidates;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    if (row->type == type && AllowedFor(*row, role.characterId())) candidates.push_back(row);
  }
  const PowerUpData* picked = CommonFunctions::RandomElement(candidates);
  if (picked && picked->id != owned->id)
    role.AddPowerUp(picked, owned->level, owned, PowerUpSource::RandomChange, 0);
}

void DataManager::RandomPassiveAbilities(PlayerEntity& player) const {
  PlayerRoleData& role = *player.data;
  PowerUpStatusList passives;
  for (const auto& status : role.powerUps) {
    if (status->data && status->data->type == PowerUpType::Passive) passives.push_back(status);
  }
  if (passives.empty()) return;
  for (const auto& status : passives) role.RemovePowerUp(status->data, PowerUpSource::Unknown, 0);
  PowerUpList candidates;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    if (row->type == PowerUpType::Passive && AllowedFor(*row, role.characterId())) candidates.push_back(row);
  }
  for (const PowerUpData* row :
       CommonFunctions::RandomElements(candidates, static_cast<int>(passives.size())))
    role.AddPowerUp(row, 1, PowerUpSource::RandomChange, 0);
}

std::shared_ptr<PowerUpStatus> DataManager::GambleUpgradeAbility(PlayerRoleData& roleData,
                                                                 const PowerUpData& data) const {
  const std::shared_ptr<PowerUpStatus> owned = roleData.FindPowerUp(data.id);
  const float drawn = Random::Value();
  if (!owned || drawn > gameConst->PowerUpGamebleUpgrade) return owned;
  return roleData.AddPowerUp(&data, owned->level + 1, &data, PowerUpSource::GambleUpgrade, 0);
}

// ---- Talents and difficulties

int DataManager::GetTalentPrice(int id, int level) const {
  const MetaTalentData* talent = ValueOr(metaTalentDict, id);
  if (!talent || talent->prices.empty()) return kUnknownTalentPrice;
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
  for (size_t i = 1; i < difficultySettingsList.size(); ++i) {
    if (difficultySettingsList[i]->difficultyId == id) return difficultySettingsList[i - 1];
  }
  return nullptr;
}

const DifficultySettings* DataManager::GetDifficultySettingsByOrder(int order) const {
  if (difficultySettingsList.empty()) return nullptr;
  return difficultySettingsList[std::clamp(order, 0, static_cast<int>(difficultySettingsList.size()) - 1)];
}

bool DataManager::CheckDifficultyLocked(int id) const {
  return !GetDifficultySettingsById(id) || CheckDifficultyLockedByLower(id);
}

bool DataManager::CheckDifficultyLockedByLower(int id) const {
  const DifficultySettings* settings = GetDifficultySettingsById(id);
  const DifficultySettings* lower = GetDifficultyLowerThanId(id);
  if (!settings || !settings->unlockByLowerDifficulty || !lower) return false;
  // A win on the lower difficulty, or on any harder one, unlocks it.
  return std::ranges::none_of(difficultySettingsList, [&](const DifficultySettings* each) {
    return each->difficultyId >= lower->difficultyId && AnyCharacterWon(*this, each->difficultyId);
  });
}

int DataManager::GetWinnedHardestDifficulty() const {
  int hardest = 0;
  for (const DifficultySettings* each : difficultySettingsList) {
    if (AnyCharacterWon(*this, each->difficultyId)) hardest = each->difficultyId;
  }
  return hardest;
}

// ---- Levels

const LevelMetaSetting* DataManager::GetLevelMetaSettingById(int levelId, bool& isRest) const {
  isRest = GameSession::TryDecodeRestLevelId(levelId);
  return GetLevelMetaSettingById(levelId);
}

bool DataManager::HasNextLevel(const LevelMetaSetting& meta) const {
  return !meta.nextLevels.empty() && meta.nextLevels.front() != 0;
}

bool DataManager::IsMaxSectionInChapter(const LevelMetaSetting& meta) const {
  return meta.section == ValueOr(MaxSection, meta.chapter);
}

const LevelMetaSetting* DataManager::GetNextLevelMetaSetting(const LevelMetaSetting& meta) const {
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
  for (const LevelMetaSetting* row = levelMeta; row; row = GetNextLevelMetaSetting(*row)) {
    if (inIntense(row)) {
      levelMeta = row;
      return;
    }
  }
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
