// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/graph_searcher.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/quarn_log.h"
#include "game/world/entity/prefab_info.h"

namespace game {

using engine::Unwritten;

}  // namespace game
