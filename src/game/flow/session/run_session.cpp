/*
 * Makes the shared game session the current run and looks up the local player's record in it.
 */
#include "game/foundation/run_session.h"

#include "game/flow/game_session.h"
#include "game/foundation/game_state.h"

namespace game {

RunSession& RunSession::Current() { return *GameSession::Shared(); }

SessionPlayerInfo* GameSession::LocalPlayerInfo() const {
  // A negative index turns into a huge one, so the single comparison rejects it too.
  const size_t index = static_cast<size_t>(GameState::MyPlayerIndex);
  return index < playerInfos.size() ? playerInfos[index].get() : nullptr;
}

}  // namespace game
