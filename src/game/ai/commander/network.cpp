// An AI in a shared run: one peer is master of each enemy and decides for it, the others replay what it
// sends. Peers hand control over as the enemy comes into and leaves their view.
//
// Roles are named on the wire by their object ids: `Target` and `Hurt` carry the id of the role meant, and
// `Hurt` carries the damage dealt on the sending peer in its first value.

#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/game_state.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using ActionType = MessageMainGame::RoleActionType;

// The wire carries a state's time in milliseconds while GotoAiState takes seconds: a ContextValue2
// of 1500 becomes 1.5.
constexpr float kMillisecondsPerSecond = 1000;

std::string_view NameOf(AiCommander::NetControlState state) {
  switch (state) {
    case AiCommander::NetControlState::Free: return "Free";
    case AiCommander::NetControlState::TryToBeMaster: return "TryToBeMaster";
    case AiCommander::NetControlState::Master: return "Master";
    case AiCommander::NetControlState::Slave: return "Slave";
  }
  return "";
}

// Gives null while there is no objects manager; both callers below carry on without a role then.
BattleEntity* FindRole(int objectId) {
  const ObjectsManager* objects = ObjectsManager::Instance();
  return objects ? objects->GetObject<BattleEntity>(objectId) : nullptr;
}

}  // namespace

// X and Y change meaning with the type: a velocity for Speed, the sender's position for GoState, a
// destination for TargetPos. Speed and TargetPos only store values in the status, and the three
// control messages go to the handlers further down.
void AiCommander::DoRoleAction(const MessageMainGame::RoleAction& action) {
  AiStatusData& status = Deref(aiStatusData);
  switch (action.Type) {
    case ActionType::Speed: status.lastCalcVelocity = {action.X, action.Y, 0}; break;
    case ActionType::GoState: {
      // A peer's number is no state until the graph knows it.
      const auto state = static_cast<AIState>(action.ContextValue1);
      if (!AiStateMachine::HasNode(state)) {
        LogWarning("ignored GoState to unknown state {}", action.ContextValue1);
        break;
      }
      GotoAiState(state, static_cast<float>(action.ContextValue2) / kMillisecondsPerSecond, 0,
                  /*force=*/true);
      // Measured after the state change, as sender minus self: a sender at (5, 2) and a role at
      // (4, 2) leave (1, 0). The role is not moved here.
      syncPositionDiff = Vec2(action.X, action.Y) - Position();
      break;
    }
    case ActionType::Target:
      // An id that finds nothing, or finds this very role, falls back to the sent point, and the
      // target set earlier stays.
      if (BattleEntity* target = FindRole(action.Target); target && target != role.Get()) {
        SetTarget(target);
        status.TargetPos = target->Position();
      } else {
        status.TargetPos = {action.X, action.Y, 0};
      }
      break;
    case ActionType::TargetPos: {
      status.lastNextPos = {action.X, action.Y};
      status.lastNextPosReached = false;
      // With neither callback nor role the velocity becomes zero. From (0, 0) towards (3, 4) at
      // speed 10 it is (6, 8).
      const float maxSpeed = callbacks.GetMaxMoveSpeed ? callbacks.GetMaxMoveSpeed()
                             : role                    ? role->GetMaxMoveSpeed()
                                                       : 0;
      status.lastCalcVelocity = ToVec3(Normalized(status.lastNextPos - Position()) * maxSpeed);
      break;
    }
    case ActionType::Aware: awared = action.ContextValue1 > 0; break;
    case ActionType::Hurt:
      if (BeHurt) {
        BattleEntity* attacker = FindRole(action.Target);
        // An attacker that is unknown here or not mounted leaves a null object, but the damage is
        // still dealt.
        RenderObject* view = attacker && attacker->IsMounted() ? attacker->OwnView() : nullptr;
        SceneObject* attackerObject = view ? &view->Object() : nullptr;
        BeHurt(attackerObject, action.ContextValue1, 0, 0, false, {action.X, action.Y});
      }
      break;
    case ActionType::TakeControl: OnTakeControl(); break;
    case ActionType::AllowControl: OnAllowControl(); break;
    case ActionType::DropControl: OnDropControl(); break;
    default: break;
  }
}

// Only a change of view sends messages. Coming into view claims a free enemy, and leaving gives up
// a claim or mastery; a slave sends nothing either way.
bool AiCommander::SetActiveInView(bool active) {
  if (active != activeInView) {
    activeInView = active;
    if (multiplayer) {
      if (active && netControlState == NetControlState::Free) {
        multiplayer->DoSomething(ActionType::TakeControl);
        netControlState = NetControlState::TryToBeMaster;
      } else if (!active && (netControlState == NetControlState::TryToBeMaster ||
                             netControlState == NetControlState::Master)) {
        multiplayer->DoSomething(ActionType::DropControl);
        netControlState = NetControlState::Free;
        if (gameObject) gameObject->SetActive(false);
      }
    }
  }
  // A slave stays active out of view, because its master still drives it.
  return active || netControlState == NetControlState::Slave;
}

// When both peers ask at once, the host keeps its claim and the client yields.
void AiCommander::OnTakeControl() {
  switch (netControlState) {
    case NetControlState::Free:
      // The grant goes out before this side turns slave, and the object is switched on even though
      // the enemy is out of view here.
      if (multiplayer) multiplayer->DoSomething(ActionType::AllowControl);
      netControlState = NetControlState::Slave;
      if (gameObject) gameObject->SetActive(true);
      break;
    case NetControlState::TryToBeMaster:
      // Host and client both send TakeControl: the host ignores the client's and keeps waiting,
      // the client answers AllowControl and turns slave, and that answer makes the host master.
      if (GameState::IsServer) break;
      if (multiplayer) multiplayer->DoSomething(ActionType::AllowControl);
      netControlState = NetControlState::Slave;
      break;
    default: LogWarning("receive TakeControl while state {}", NameOf(netControlState)); break;
  }
}

void AiCommander::OnAllowControl() {
  switch (netControlState) {
    case NetControlState::Free:
    case NetControlState::Slave:
      // The grant came too late, for example after the enemy left this view. The peer turned slave
      // when it sent it, so DropControl releases it from waiting for a master.
      if (multiplayer) multiplayer->DoSomething(ActionType::DropControl);
      break;
    case NetControlState::TryToBeMaster: netControlState = NetControlState::Master; break;
    case NetControlState::Master: break;
  }
}

void AiCommander::OnDropControl() {
  if (!activeInView) {
    netControlState = NetControlState::Free;
    if (gameObject) gameObject->SetActive(false);
    return;
  }
  if (netControlState != NetControlState::Slave) return;
  // Still a claim, not mastery: the peer that dropped control is free by now, answers AllowControl
  // and becomes the slave.
  netControlState = NetControlState::TryToBeMaster;
  if (multiplayer) multiplayer->DoSomething(ActionType::TakeControl);
}

void AiCommander::CheckMultiplayerDisconnect() {
  if (!multiplayer || GameState::IsMultiplayer) return;
  // Cleared before the state change, so Idle is entered without a syncer, and later calls return
  // at once.
  multiplayer = nullptr;
  GotoAiState(AIState::Idle);
}

}  // namespace game
