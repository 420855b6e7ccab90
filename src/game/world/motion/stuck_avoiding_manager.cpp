/*
 * Runs the check that frees roles stuck in walls after each physics step, from two tables keyed by
 * role id. A request only fills in the role's entry, so repeated requests merge into one.
 * CheckAfterFixedStep then serves a single role from the short-lived table and every role in the
 * lasting one.
 */
#include "game/world/motion/stuck_avoiding_manager.h"

#include "engine/reflect/type.h"
#include "game/flow/game_controller.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

constexpr float kRequestLifetime = 1;

}  // namespace

ENGINE_DESCRIBE(StuckAvoidingManager) { type.Base<Component>(); }

void StuckAvoidingManager::OnStart() { StartRoutine(CheckForever()); }

Routine StuckAvoidingManager::CheckForever() {
  while (true) {
    co_await NextPhysicsStep();
    CheckAfterFixedStep();
  }
}

void StuckAvoidingManager::RequestCheckStuckEveryFrame(RoleEntity& role, CheckLevel checkLevel) {
  Request(roleCheckEveryFrame[role.id], role, checkLevel);
}

void StuckAvoidingManager::RequestCheckStuck(RoleEntity& role, CheckLevel checkLevel) {
  Request(roleCheckTimes[role.id], role, checkLevel);
}

void StuckAvoidingManager::Request(StuckCheckingStatus& status, RoleEntity& role, CheckLevel checkLevel) {
  status.role = &role;
  status.lastActiveTime = Clock::Time();
  status.checkLevel = checkLevel;
}

void StuckAvoidingManager::Check(const StuckCheckingStatus& status) {
  if (!status.role || !status.role->IsMounted()) return;
  Guarded("AvoidStuckingInWall", [&] { status.role->AvoidStuckingInWall(status.checkLevel); });
}

void StuckAvoidingManager::CheckAfterFixedStep() {
  if (!GameController::Instance() || GameController::IsBeforeGamePhase()) return;

  roleCheckTimes.EraseIf([](const auto& entry) {
    const StuckCheckingStatus& status = entry.second;
    return !status.role || status.role->IsDead() || status.role->IsTrash() ||
           Clock::Time() - status.lastActiveTime >= kRequestLifetime;
  });
  // One role a step, the one left unchecked the longest: with ten entries, each gets its turn
  // about every tenth step. Request leaves lastCheckTime alone, so asking again does not cost a
  // role its place.
  const auto oldest = std::ranges::min_element(roleCheckTimes, {},
                                               [](const auto& entry) { return entry.second.lastCheckTime; });
  if (oldest != roleCheckTimes.end()) {
    oldest->second.lastCheckTime = Clock::Time();
    Check(oldest->second);
  }

  // These do not expire: an entry stays until its role is gone or destroyed, however old the
  // request.
  roleCheckEveryFrame.EraseIf(
      [](const auto& entry) { return !entry.second.role || entry.second.role->IsDestroyed(); });
  for (const auto& [id, status] : roleCheckEveryFrame) Check(status);
}

}  // namespace game
