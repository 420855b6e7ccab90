#pragma once

#include <functional>
#include <vector>

#include "game/ai/core/role_commander.h"

namespace game {

class PlayerEntity;

// Takes a hero out of the player's hands: it stands idle, or walks a scripted path through whatever is in the
// way.
class SystemCommander final : public IRoleCommander {
 public:
  enum class State { None, Idle, WalkPath };
  enum class SubState { Begin, Main, End };
  using WalkCallback = std::function<void(PlayerEntity*)>;

  void SetCallbacks(RoleCallbacks callbacks) override;
  void ResetSprite(ObjectSprite* newSprite) override;
  void Init(SceneObject* object, Team side) override;
  bool Update() override;
  AIState GetStatus() const override { return AIState::None; }

  void GotoState(State state);
  // A timeout of 0 allows the time of a straight walk to the last point; a negative one sets no limit.
  void WalkPath(const std::vector<Ref<Transform>>& points, float timeout, WalkCallback onFinished,
                WalkCallback onTimeout);
  void EndWalkPath();

  Ref<PlayerEntity> player;
  Team team = Team::Undefined;
  State status = State::None;
  SubState subStatus = SubState::Begin;

 private:
  void UpdateWalk();
  void BeginLeg();
  void StepTowards(Vec3 point);
  void EndWalkWith(WalkCallback callback);

  Ref<SceneObject> gameObject;
  Ref<Transform> transform;
  Ref<ObjectSprite> sprite;
  std::function<float()> GetMaxMoveSpeed;
  std::function<void(RoleState)> SetRoleStatus;
  std::vector<Vec3> walkingPath;
  size_t walkingIndex = 0;
  WalkCallback OnWalkPathFinished;
  WalkCallback OnWalkPathTimeout;
  Vec2 velocity{0};  // of the leg under way
  float walkTimeLimit = 0;
  float walkTimePassed = 0;
};

}  // namespace game
