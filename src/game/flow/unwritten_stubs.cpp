// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/session_player_info.h"
#include "game/ui/localisation/ml_string.h"

namespace game {

using engine::Unwritten;

}  // namespace game
