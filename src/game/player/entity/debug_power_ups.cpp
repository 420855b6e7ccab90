// Developer shortcuts that give a hero a passive, or take it away, by its effect id.
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/player/player_entity.h"

namespace game {

void PlayerEntity::Debug_TryAddPowerUpWithEffect(int effectId) {
  const DataManager& registry = DataManager::Instance();
  if (const PowerUpData* powerUp = registry.FindPassivePowerUp(effectId)) {
    if (!data->FindPowerUp(powerUp->id)) data->AddPowerUp(powerUp, 1, PowerUpSource::Cheat);
    return;
  }
  if (!HaveEffectId(effectId)) AddEffect(registry.GetEffectNew(effectId), {.level = 0});
}

void PlayerEntity::Debug_TryRemovePowerUpWithEffect(int effectId) {
  if (const PowerUpData* powerUp = DataManager::Instance().FindPassivePowerUp(effectId);
      powerUp && data->FindPowerUp(powerUp->id)) {
    data->RemovePowerUp(powerUp, PowerUpSource::Unknown);
    return;
  }
  RemoveEffect(effectId);
}

}  // namespace game
