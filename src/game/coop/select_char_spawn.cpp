/*
 * Describes SelectCharSpawn to the engine's reflection as a Component with two fields.
 */
#include "game/coop/select_char_spawn.h"

#include "engine/reflect/type.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(SelectCharSpawn) {
  type.Base<Component>();
  ENGINE_FIELDS(id, player);
}

}  // namespace game
