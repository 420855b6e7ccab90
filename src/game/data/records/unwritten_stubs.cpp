// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/role_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/skill_state.h"

namespace game {

using engine::Unwritten;

}  // namespace game
