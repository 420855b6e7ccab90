/*
 * Schedules the wall tests of roles after physics steps. Callers file requests into one of two
 * maps keyed by role id, and a routine begun in OnStart runs one pass after each physics step. A
 * pass tests a single role from the timed map, the one tested longest ago, and then walks the
 * whole every-frame map. The test itself, and any move out of a wall, happens in the role.
 */
#include "game/roles/role/stuck_avoiding_manager.h"

#include "engine/reflect/type.h"
#include "game/foundation/run_context.h"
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

// Asking again refreshes the time and level but leaves lastCheckTime alone, so a role that asks
// constantly keeps its place in the turn order. A new entry starts at 0 and so goes ahead of roles
// already tested.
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
  if (const RunContext* run = RunContext::Current(); !run || run->BeforeGamePhase()) return;

  // The first of equally old requests is checked.
  tobeRemove.clear();
  std::optional<int> oldest;
  float oldestTime = 0;
  for (const auto& [id, status] : roleCheckTimes) {
    if (!status.role || status.role->IsDead() || status.role->IsTrash() ||
        Clock::Time() - status.lastActiveTime >= kRequestLifetime) {
      tobeRemove.push_back(id);
    } else if (!oldest || status.lastCheckTime < oldestTime) {
      oldest = id;
      oldestTime = status.lastCheckTime;
    }
  }
  // Erased after the walk, since erasing inside it would change the map being iterated.
  for (const int id : tobeRemove) roleCheckTimes.erase(id);
  if (oldest) {
    StuckCheckingStatus& status = *roleCheckTimes.Find(*oldest);
    status.lastCheckTime = Clock::Time();
    Check(status);
  }

  // Every role that asked stays for the level; one without a view is passed by. The roles lie all over
  // memory, so the walk asks for what a check reads a few entries ahead: a role's handle, then its fields,
  // then its view.
  const auto end = roleCheckEveryFrame.end();
  auto handleAhead = roleCheckEveryFrame.begin(), fieldsAhead = handleAhead, viewAhead = handleAhead;
  const auto next = [&](auto& ahead) { return ahead == end ? nullptr : &(ahead++)->second.role; };
  const auto fetchHandle = [&] {
    if (const Ref<RoleEntity>* role = next(handleAhead)) __builtin_prefetch(role->Identity());
  };
  const auto fetchFields = [&] {
    if (const Ref<RoleEntity>* role = next(fieldsAhead); role && *role) (*role)->PrefetchFields();
  };
  const auto fetchView = [&] {
    if (const Ref<RoleEntity>* role = next(viewAhead); role && *role) (*role)->PrefetchView();
  };
  for (int i = 0; i < 6; ++i) fetchHandle();
  for (int i = 0; i < 4; ++i) fetchFields();
  for (int i = 0; i < 2; ++i) fetchView();
  for (const auto& [id, status] : roleCheckEveryFrame) {
    // For entry 0 these reach entries 6, 4 and 2. Each stage trails the last by two entries, so
    // the pointer it follows has had time to arrive in cache.
    fetchHandle();
    fetchFields();
    fetchView();
    Check(status);
  }
}

}  // namespace game
