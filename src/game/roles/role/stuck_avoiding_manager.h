#pragma once

#include "game/foundation/singleton.h"
#include "game/foundation/types/motion_types.h"

namespace game {

class RoleEntity;

// Decides which roles test, after a physics step, whether they are inside a wall. The test is the role's own.
class StuckAvoidingManager final : public SingletonComponent<StuckAvoidingManager> {
  ENGINE_CLASS(StuckAvoidingManager)

  // For the rest of the level.
  void RequestCheckStuckEveryFrame(RoleEntity& role, CheckLevel checkLevel);
  // For the next second, taking turns with the others: one role a step.
  void RequestCheckStuck(RoleEntity& role, CheckLevel checkLevel);
  void CheckAfterFixedStep();

  void OnStart() override;

 private:
  struct StuckCheckingStatus {
    Ref<RoleEntity> role;
    float lastActiveTime = 0;
    float lastCheckTime = 0;
    CheckLevel checkLevel = CheckLevel::None;
  };

  static void Request(StuckCheckingStatus& status, RoleEntity& role, CheckLevel checkLevel);
  static void Check(const StuckCheckingStatus& status);
  Routine CheckForever();

  OrderedMap<int, StuckCheckingStatus> roleCheckTimes;
  std::vector<int> tobeRemove;  // the timed requests that one pass drops
  OrderedMap<int, StuckCheckingStatus> roleCheckEveryFrame;
};

}  // namespace game
