#pragma once

#include <vector>

#include "engine/core/event.h"
#include "game/prelude.h"

namespace game {

class LockDoorEntity;
class LogicBounds;
class PlayerEntity;
class TriggerCollider;

// The root of a boss's arena. It opens the gate as the player comes near, walks them in, and shuts it behind
// them.
class BossMap final : public Component {
  ENGINE_CLASS(BossMap)

 public:
  void OnStart() override;
  void OpenExitDoor();
  Vec3 GetPositionToUnstuckRole() const;

  std::vector<Ref<Transform>> doorEnterPoints;  // the gate's first and last cells
  std::vector<Ref<Transform>> doorExitPoints;
  std::vector<Ref<Transform>> walkingPath;  // ends inside
  Ref<Transform> startPoint;
  Ref<Transform> bossPoint;
  Ref<Transform> exitPoint;  // none after a keeper that only ends the run
  Ref<Transform> treasurePoint;
  Ref<TriggerCollider> triggerBeforeEnter;
  Ref<TriggerCollider> triggerAfterEnter;
  Ref<LogicBounds> cameraBounds;
  Ref<LogicBounds> summonBounds;
  std::vector<Ref<LogicBounds>> boundsDontGenObstacles;

  Event<> OnPlayerEnter;  // the walk has ended
  Ref<LockDoorEntity> doorEnter;
  Ref<LockDoorEntity> doorExit;
  bool enterred = false;
  bool passed = false;

 private:
  void OnPlayerBeforeEnter();
  void OnPlayerAfterEnter();
  void OnWalkingEnd(PlayerEntity* player);
  // A walk that ran out of time ends as one that arrived: the player is put in place.
  void OnWalkingTimeout(PlayerEntity* player) { OnWalkingEnd(player); }
  void PlayDoorSlide() const;
  void DisableTriggers();
};

}  // namespace game
