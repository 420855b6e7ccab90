#pragma once

#include <optional>

#include "game/ai/core/state_machine.h"
#include "game/foundation/types/ai_state.h"
#include "game/foundation/types/battle_types.h"
#include "game/foundation/types/role_types.h"

namespace game {

// A state machine on the graph that every AI shares.
class AiStateMachine final : public StateMachine<AIState, AICondition> {
  ENGINE_RECORD(AiStateMachine)

  // It starts in Idle, and needs ResetCallBacks before it is ticked.
  AiStateMachine();
  // A new machine, numbered, ready to tick.
  AiStateMachine(AIState initState, Filter filter, Hook hook);

 private:
  // Installs the shared graph before the first machine looks a node up.
  static AIState WithGraph(AIState state);
};

// The state that a role shows on entering an AI state; most AI states leave it as it is.
std::optional<RoleState> RoleStateOf(AIState state);

// Whether roles of this team may enter the state without a setting for it, and whatever its cooldown.
bool IsAlwaysAvailable(AIState state, Team team);

}  // namespace game
