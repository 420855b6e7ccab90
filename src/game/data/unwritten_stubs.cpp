// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/data/data_manager.h"

namespace game {

using engine::Unwritten;

auto DataManager::FindPassivePowerUp(int) const -> const PowerUpData* {
  Unwritten("DataManager::FindPassivePowerUp");
}

}  // namespace game
