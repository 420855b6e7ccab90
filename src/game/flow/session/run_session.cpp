#include "game/foundation/run_session.h"

#include "game/flow/game_session.h"

namespace game {

RunSession& RunSession::Current() { return *GameSession::Shared(); }

}  // namespace game
