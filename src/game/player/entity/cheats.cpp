// Developer commands that hand a hero weapons.
#include "engine/core/unwritten.h"
#include "game/player/player_entity.h"

namespace game {

void PlayerEntity::CheatGetWeaponNextPassive(WeaponType type) {
  // The counters cover the ordinary weapon types only; the zombie form and others lie beyond them.
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(currentTestWeaponPassive.size())) return;
  ++currentTestWeaponPassive[index];
  engine::Unwritten("a weapon with the passive of a given order");
}

}  // namespace game
