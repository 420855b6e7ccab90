// Reworking a hero's abilities during a run: resets, random changes and the gamble's upgrade, drawn from the
// run's pools.
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/run_draws.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_controller.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/player/player_entity.h"

namespace game {

namespace {

// An empty character list means the row is open to every hero.
bool AllowedFor(const PowerUpData& row, int characterId) {
  return row.characterArray.empty() ||
         std::ranges::find(row.characterArray, characterId) != row.characterArray.end();
}

}  // namespace

// A skill is swapped for another of its type at the same level; anything else is removed and its
// levels are spread over new offers. levelOlds, if given, is cleared first and receives the levels
// before the change.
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

// Returns nothing when the hero has no skill of this type or the pool holds no alternative; the
// hero then keeps what it has.
std::optional<WeightPowerUp> DataManager::RandomChangeAbilityByType(PlayerEntity& player,
                                                                    PowerUpType type) const {
  PlayerRoleData& role = *player.data;
  const std::shared_ptr<PowerUpStatus> owned = role.FindPowerUp(type);
  if (!owned) return std::nullopt;
  PowerUpList candidates;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    // The present skill is left out, so a successful draw is a real change. The level carries
    // over: a level 3 skill becomes another one at level 3.
    if (row->type == type && AllowedFor(*row, role.characterId()) && row != owned->data)
      candidates.push_back(row);
  }
  const PowerUpData* picked = CommonFunctions::RandomElement(candidates);
  if (!picked || picked->id == owned->id) return std::nullopt;
  const auto added = role.AddPowerUp(picked, owned->level, owned, PowerUpSource::Unknown, 0);
  WeightPowerUp entry(picked, 0, Ref<PlayerEntity>(&player));
  // Reported as a gain from nothing: at level 3 the entry reads from 0, adding 3, although the
  // hero already had that level.
  entry.fromLevel = 0;
  entry.levelAdd = entry.level = added->level;
  return entry;
}

DataManager::Offer DataManager::RandomChangePassiveAbillity(PlayerRoleData* playerData,
                                                            const PowerUpData& powerUpData,
                                                            std::vector<int>* levelOlds) const {
  SessionPlayerInfo* info = GameController::MyPlayerInfo();
  std::shared_ptr<PowerUpStatus> removed;
  // Shared power-ups live in the session record, and so does the search when no hero is given.
  if (powerUpData.IsShare() || !playerData) {
    if (!info) return {};
    for (const auto& status : info->powerUpStatuses) {
      // The match is only remembered here and removed after the loop, because removing it would
      // change the list being walked.
      if (status->data == &powerUpData) removed = status;
    }
    if (removed) info->RemovePowerUp(&powerUpData);
  } else {
    removed = playerData->FindPowerUp(powerUpData.id);
    if (removed) playerData->RemovePowerUp(&powerUpData, PowerUpSource::Unknown, 0);
  }
  // Without a removed power-up there are no levels to hand out, so nothing is offered.
  if (!removed) return {};
  int poolCount = 0;
  // The removed status is still held here, so its level can be read. Losing a level 4 power-up
  // asks for up to three offers with a level sum of 4, the lost one excluded.
  Offer offered = GetRandomPowerUps(
      poolCount, {.count = 3, .except = &powerUpData, .levelUpSum = removed->level, .dontLimitRole = true});
  Offer result;
  for (WeightPowerUp& entry : offered) {
    // An offer left at level 0 received none of the levels and is skipped.
    if (entry.level == 0) continue;
    if (PlayerEntity* player = entry.player.Get(); player && player->data) {
      player->data->AddPowerUp(entry.data, entry.level, entry.replace, PowerUpSource::RandomChange, 0);
    } else if (info) {
      info->AddPowerUp(entry.data, entry.level, PowerUpSource::RandomChange, 0);
    }
    // Must precede the move below, which gives the entry away.
    if (levelOlds) levelOlds->push_back(entry.fromLevel);
    result.push_back(std::move(entry));
  }
  return result;
}

// Skills keep their levels when exchanged, while passives start again at level 1.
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
    // Unlike RandomChangeAbilityByType, the present skill stays among the candidates; drawing it
    // leaves the hero unchanged.
    if (row->type == type && AllowedFor(*row, role.characterId())) candidates.push_back(row);
  }
  const PowerUpData* picked = CommonFunctions::RandomElement(candidates);
  if (picked && picked->id != owned->id)
    role.AddPowerUp(picked, owned->level, owned, PowerUpSource::RandomChange, 0);
}

void DataManager::RandomPassiveAbilities(PlayerEntity& player) const {
  PlayerRoleData& role = *player.data;
  PowerUpStatusList passives;
  // Collected into a separate list first, since the removals below change role.powerUps.
  for (const auto& status : role.powerUps) {
    if (status->data && status->data->type == PowerUpType::Passive) passives.push_back(status);
  }
  if (passives.empty()) return;
  for (const auto& status : passives) role.RemovePowerUp(status->data, PowerUpSource::Unknown, 0);
  PowerUpList candidates;
  for (const PowerUpData* row : runDraws->powerUpsPool) {
    if (row->type == PowerUpType::Passive && AllowedFor(*row, role.characterId())) candidates.push_back(row);
  }
  // Asks for as many as were removed but restores no levels: passives at levels 2, 1 and 4 are
  // followed by at most three at level 1.
  for (const PowerUpData* row :
       CommonFunctions::RandomElements(candidates, static_cast<int>(passives.size())))
    role.AddPowerUp(row, 1, PowerUpSource::RandomChange, 0);
}

std::shared_ptr<PowerUpStatus> DataManager::GambleUpgradeAbility(PlayerRoleData& roleData,
                                                                 const PowerUpData& data) const {
  const std::shared_ptr<PowerUpStatus> owned = roleData.FindPowerUp(data.id);
  const float drawn = Random::Value();
  // Null if the hero lacks the power-up, and the unchanged entry if the gamble fails. With a
  // setting of 0.25, a draw of 0.25 still upgrades and 0.26 does not.
  if (!owned || drawn > gameConst->PowerUpGamebleUpgrade) return owned;
  // A win replaces the power-up with itself one level higher, so level 2 becomes 3.
  return roleData.AddPowerUp(&data, owned->level + 1, &data, PowerUpSource::GambleUpgrade, 0);
}

}  // namespace game
