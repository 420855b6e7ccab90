// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

using engine::Unwritten;

}  // namespace game
