#pragma once

#include "game/foundation/types/motion_types.h"
#include "game/foundation/types/role_types.h"

namespace engine {
class RigidBody;
}

namespace game {

class RenderEntity;
class RoleEntity;

// What stands in the way of a movement.
struct MoveCollideInfo {
  Vec2 checkRay{0};
  Vec2 position{0};
  RoleEntity* collideWithRole = nullptr;
  bool collideWithWall = false;
};

// Steers one rigid body. Each physics step it works out the body's own velocity from its target, adds the
// pushes from outside, and writes the sum in the owner's time scale.
//
// Drags are per second: a step keeps max(0, 1 - drag * step) of a velocity.
class SpeedController : public Described {
  ENGINE_CLASS(SpeedController)

  // What a step reads, in its first two lines and side by side, where the owner's walks ask for it ahead: a
  // fight steers thousands of these in each step, and each line of one that a step reads is a wait on memory.
  // So whether the owner answers the two questions of every step is noted here, apart from its callbacks.
 private:
  Ref<RigidBody> physicsBody;
  std::vector<Vec2> outterVelocitys;  // queued since the last step

 public:
  Vec2 outterVelocity{0};
  float timescale = 1;
  SetSpeedTargetMode selfTargetMode = SetSpeedTargetMode::None;
  DragType dragType = DragType::Default;

 private:
  SetVelocityMode outterVelocityMode = SetVelocityMode::Add;
  int outterVelocityPriority = 0;

 public:
  bool Active = true;
  bool avoidEnemyCollide = false;

 private:
  bool ownerLosesControl = false;  // It has CheckIsLostControl.
  bool ownerMayStop = false;       // It has CheckCanMove.

 protected:
  Vec2 currentSelfV{0};
  float fixedDeltaTime = 0.02f;  // in the owner's time
  float turnDelta = 0;           // Half of it is still to be turned at the next step.

 public:
  std::function<bool()> CheckIsLostControl;  // may be none
  std::function<bool()> CheckCanMove;        // may be none
  std::function<void(Vec2)> OnSetDirection;  // may be none
  std::function<float()> getMaxMoveSpeed;

  static constexpr float DefaultTurnAcceleration = 4;
  static constexpr float DefaultMoveDrag = 2;
  static constexpr float AvoidingResetInterval = 1;
  static constexpr float RepelStartDistance = 3;
  static constexpr float RepelCoefficient = 1;
  static constexpr float RepelSpeedDragRatio = 0.94f;
  static constexpr float MaxAvoidCollideDistance = 5;
  static constexpr float AvoidCollideMakeSpaceHalf = 0.1f;

  // After it was made or read from a save, before the owner's view is mounted. The body follows at each
  // mount, and null at each unmount. Only the max speed's callback is required.
  void Init(RigidBody* body, OrderedMap<ObjectPropertyKey, float> properties,
            std::function<bool()> isLostControl, std::function<bool()> canMove,
            std::function<void(Vec2)> onSetDirection, std::function<float()> getMaxMoveSpeed);
  void SetPhysicsBody(RigidBody* body);
  void OnFixedStep();

  void SetTimeScale(float scale) { timescale = scale; }
  void SetSpeedMult(float mult) { speedMult = mult; }
  void ClearSpeedMult() { speedMult = 0; }
  void SetAvoidEnemy(bool avoid) { avoidEnemyCollide = avoid; }
  float GetMaxMoveSpeed() const;

  // The body's velocity, free of the time scale, on the ground (z 0).
  Vec3 GetVelocity() const;
  void SetVelocity(Vec2 velocity);
  Vec2 GetTargetVelocity() const { return Vec2(GetVelocity()); }
  // Its own share of that, without the pushes.
  Vec2 GetWillingVelocity() const { return currentSelfV; }
  Vec2 Direction() const { return direction; }
  // Also turns the target velocity that way.
  void SetDirection(Vec2 value);

  // Targets

  // A duration above 0 starts at full speed and then stops. `Replace` sets the velocity and lets it coast.
  virtual Vec2 SetSelfTargetVelocity(Vec2 velocity, DragType drag = DragType::Default,
                                     AccType acc = AccType::Default, bool force = false, float duration = 0);
  virtual void SetSelfTargetPos(Vec2 position, DragType drag = DragType::Default);
  // Orbits it, or with a distance of 0 heads straight for it.
  virtual void SetFollowTarget(Transform* target, float distance, float rotateSpeed);
  // Picks the drag under which its present velocity carries it there in that time.
  virtual void SetSlowDownToReachTarget(Vec3 position, float seconds);
  // Picks the velocity that coasts there under the default drag; the time is not needed for that.
  virtual void SetSpeedToReachTarget(Vec3 position, float time);
  virtual void StopMove(bool isSelfOnly, bool force = false);
  virtual void SetDrag(DragType drag) { dragType = drag; }
  void ClearTargetVelocity() { selfTargetMode = SetSpeedTargetMode::None; }
  virtual void FinishTarget();
  bool HasReachTarget() const { return selfTargetMode == SetSpeedTargetMode::None; }

  // From then on it moves only by jumps.
  void SetAsJumpMove(float speed, float seconds);
  void Jump();
  void JumpLand();

  // A push from outside, which the next step takes up.
  virtual void SetOutterVelocity(Vec2 velocity, SetVelocityMode mode = SetVelocityMode::Add,
                                 int priority = 0);

  // Limits

  virtual float GetMaxAcceleration(float toSpeed) const;
  virtual float GetMinSpeed() const;
  virtual float GetMinSpeedToMove() const;
  virtual float GetTurnSpeed() const { return GetPropertyFloat(ObjectPropertyKey::TurnSpeed); }
  virtual float GetAcceleration() const { return GetPropertyFloat(ObjectPropertyKey::Acceleration); }
  virtual float GetDrag(DragType drag) const;
  virtual bool HaveTurnSpeed() const { return HaveProperty(ObjectPropertyKey::TurnSpeed); }
  virtual bool HaveAcceralation() const { return HaveProperty(ObjectPropertyKey::Acceleration); }
  float GetPropertyFloat(ObjectPropertyKey key, float fallback = 0) const;
  bool HaveProperty(ObjectPropertyKey key) const;
  // How far a speed coasts in that time.
  float GetMoveDistance(float speed, DragType drag, float seconds) const;

  // Steering

  Vec2 GetRealDirection(Vec2 velocity) const;
  virtual Vec2 CalcVtoTargetPos(Vec2 currentV, Vec2 targetPos);
  Vec2 CalcVtoFollowPos(Vec2 currentV, Vec2 targetPos);
  Vec2 AvoidCollideByRepulsion();
  // At the end of the owner's own hook in a pass, where the manager's near index sees it again.
  static void AfterOwnStep(const RenderEntity& owner);
  // Looks ahead for team-mates and walls, and answers the velocity of a detour around them.
  Vec2 AvoidCollide(Vec2 velocity, float seconds, bool checkWall);
  std::optional<MoveCollideInfo> CheckIsCollidingInMovement(Vec2 movement,
                                                            std::span<RoleEntity* const> nearObjs,
                                                            bool checkWall) const;
  // Turns a movement past a blocker, to the side +1 or -1. Zero means to wait behind it.
  Vec2 AvoidCollideInMovement(Vec2 movement, int side, const MoveCollideInfo& blocker) const;

  bool KeepFaceToDirection = false;  // The owner is told whenever the direction changes.
  bool EnableAvoidEnemyCollide = true;
  bool IsJumping = false;
  bool isJumpMove = false;
  float slip = 1;
  float speedMult = 0;  // 0: none.
  Vec2 selfTargetVelocity{0};
  Vec2 selfTargetPosition{0};
  SpeedTurnState turnStatus = SpeedTurnState::None;

 protected:
  virtual void CheckAcceleration();
  Vec2 BodyPosition() const;
  // Where a body at rest is heading.
  Vec2 RestingHeading() const;

  float specificDrag = 0;
  float followSpeed = 0;

 private:
  static float LevelTime();
  bool IsLostControl() const { return ownerLosesControl && CheckIsLostControl(); }
  bool CanMove() const { return !ownerMayStop || CheckCanMove(); }
  float Keep(DragType drag) const { return std::max(0.f, 1 - GetDrag(drag) * fixedDeltaTime); }
  bool CoastsUnpushed() const;
  void CoastUnpushed(DragType drag);
  std::optional<Vec2> DrivenVelocity();
  void CountDownTargetVelocity();
  Vec2 Accelerate(Vec2 target);
  Vec2 Coast(Vec2 wanted, DragType drag);
  void Face(Vec2 newDirection);
  void UpdateOutterVelocity(DragType drag);
  Vec2 PendingOutterVelocity() const;
  void ReplacePending(Vec2 velocity, SetVelocityMode mode, int priority);
  void LookAhead(Vec2 ray, Vec2 movement, bool checkWall);

  Ref<Transform> transform;
  Ref<RoleEntity> role;
  OrderedMap<ObjectPropertyKey, float> propertyFloat;
  // The properties that a step reads, copied out of the map at Init: each step asks for several of them.
  static constexpr std::array kStepKeys{
      ObjectPropertyKey::TurnSpeed,     ObjectPropertyKey::Acceleration, ObjectPropertyKey::DragMax,
      ObjectPropertyKey::DragInRecover, ObjectPropertyKey::DragInSlide,  ObjectPropertyKey::TurnDragRate,
      ObjectPropertyKey::TurnAccRate,   ObjectPropertyKey::SmoothTurn,   ObjectPropertyKey::MinSpeed};
  std::array<std::optional<float>, kStepKeys.size()> stepProperties{};

  Vec2 direction{0};
  AccType accType = AccType::Default;
  float selfTargetVelocityDuration = 0;
  bool selfTargetVelocityDurationEnding = false;
  Ref<Transform> selfTargetFollow;
  float followDistance = 0;
  float followRotate = 0;
  float jumpSpeed = 0;
  float jumpTime = 0;

  Vec2 repelSpeed{0};
  // The detour point that avoiding a blocker set, whether it is in force, and the level time it was set.
  Vec2 avoidingToMidPos{0};
  bool avoidingToMidPosSet = false;
  float avoidingToMidSetTime = 0;
};

}  // namespace game
