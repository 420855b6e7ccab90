// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/flow/progression/game_property_item.h"

namespace game {

using engine::Unwritten;

}  // namespace game
