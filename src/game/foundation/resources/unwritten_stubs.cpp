// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {

using engine::Unwritten;

}  // namespace game
