/*
 * Moves and turns a role. Movement requests go on to its SpeedController, with checks here for
 * roles that always move or resist a push. Turning is worked out here: FaceDirection chooses
 * between a bending, an instant and a timed turn, TweenRotate and RealTweenRotate fix the angle,
 * speed and time of a timed one, and DoRotate advances it by one fixed step per call. These
 * methods share isDoingRotate, isRotatePaused, IsTurning and turningSpeed, and a turn that
 * completes reports its heading to the controller.
 */
#include "game/data/records/role_data.h"
#include "game/roles/role/role_entity.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

constexpr float kShortestTurn = 0.05f;
constexpr float kSlowestTurnStart = 120;

}  // namespace

float RoleEntity::GetMaxMoveSpeed() const { return Deref(data).MoveSpeed(); }
Vec2 RoleEntity::GetVelocity() const { return Vec2(GetSpeedController().GetVelocity()); }
Vec2 RoleEntity::GetTargetVelocity() const { return GetSpeedController().GetTargetVelocity(); }
Vec2 RoleEntity::GetWillingVelocity() const { return GetSpeedController().GetWillingVelocity(); }
void RoleEntity::ClearTargetVelocity() { GetSpeedController().ClearTargetVelocity(); }
void RoleEntity::ClearSpeedMult() { GetSpeedController().ClearSpeedMult(); }
void RoleEntity::SetAsJumpMove(float jumpVelocity, float jumpTime) {
  GetSpeedController().SetAsJumpMove(jumpVelocity, jumpTime);
}
void RoleEntity::WalkJump() { GetSpeedController().Jump(); }
void RoleEntity::WalkJumpLand() { GetSpeedController().JumpLand(); }
void RoleEntity::SlowDown() { GetSpeedController().SetDrag(DragType::Default); }
void RoleEntity::SetAvoidCollide(bool enable) { GetSpeedController().EnableAvoidEnemyCollide = enable; }
void RoleEntity::SetKeepFaceToDireciton(bool keep) { GetSpeedController().KeepFaceToDirection = keep; }

void RoleEntity::SetTargetVelocity(Vec2 velocity, DragType drag, AccType acc, float duration) {
  GetSpeedController().SetSelfTargetVelocity(velocity, drag, acc, /*force=*/false, duration);
}

void RoleEntity::SetTargetPos(Vec2 target, DragType drag, float speedMult) {
  GetSpeedController().SetSpeedMult(speedMult);
  GetSpeedController().SetSelfTargetPos(target, drag);
}

void RoleEntity::SetOutterVelocity(Vec2 velocity, SetVelocityMode mode, int priority) {
  // A role that resists drops the push here. SlideOnDeath calls the controller directly and so is
  // not held back by this check.
  if (!ResistPullOrPush()) GetSpeedController().SetOutterVelocity(velocity, mode, priority);
}

void RoleEntity::StopMove(bool force) {
  // AlwaysMove gives way only to force. This stops the role's own motion; StopAllMove passes false
  // to stop more than that.
  if (force || !HaveProperty(Key::AlwaysMove)) GetSpeedController().StopMove(/*isSelfOnly=*/true, force);
}

void RoleEntity::StopAllMove(bool force) {
  if (force || !HaveProperty(Key::AlwaysMove)) GetSpeedController().StopMove(/*isSelfOnly=*/false, force);
}

void RoleEntity::MoveInstant(Vec2 offset) {
  if (RigidBody* body = PhysicsBody()) body->MovePosition(body->Position() + offset);
}

void RoleEntity::UpdateWalkAnimationByAI() {
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite || sprite->IsPlaying(ObjectAnimation::WalkStart) ||
      sprite->IsPlaying(ObjectAnimation::WalkHide))
    return;
  // The prefab's speeds hold for scale 1: at a world scale of 2 an AnimationMoveSpeed of 3 matches
  // a real speed of 6.
  const float scale = sprite->GetTransform().WorldScale().x;
  const float normal = GetPropertyFloat(Key::AnimationMoveSpeed) * scale;
  const float fast = GetPropertyFloat(Key::AnimationFastMoveSpeed) * scale;
  const float speed = Length(GetVelocity());

  float playSpeed = normal > 0 ? speed / normal : 1;
  float fastBlend = 0;
  // With normal 2 and fast 4, speed 1 plays Walk at 0.5, speed 3 plays at 1 with WalkFast blended
  // in by half, and speed 6 plays at 1.5 with a full blend. Comparing with the smaller of the two
  // lets a prefab whose fast speed is below its normal one still reach WalkFast.
  if (fast > 0 && speed > std::min(normal, fast)) {
    playSpeed = std::max(speed / fast, 1.f);
    fastBlend = speed > fast ? 1 : InverseLerp(normal, fast, speed);
  }
  sprite->PlayAnimation(ObjectAnimation::Walk, {.speed = playSpeed});
  if (fastBlend > 0) {
    sprite->PlayAnimation(ObjectAnimation::WalkFast, {.speed = playSpeed, .alpha = fastBlend});
  } else {
    sprite->ClearAnimation(ObjectAnimation::WalkFast);
  }
}

Vec2 RoleEntity::Direction() const {
  const SceneObject* pointer = GetPropertyGameObject(Key::GoTurnAngleDirection);
  return pointer ? pointer->GetTransform().Up() : Up();
}

void RoleEntity::SetDirection(Vec2 direction) {
  // Such a role takes its heading from that object, as Direction does, so its root is not turned
  // here.
  if (!HaveProperty(Key::GoTurnAngleDirection)) SetRootDirection(direction);
}

float RoleEntity::CalcAngleToTarget(const RenderEntity& target) const {
  const SceneObject* pivot = GetPropertyGameObject(Key::GoTurnAngleDirection);
  if (!pivot) pivot = GetPropertyGameObject(Key::GoTurnAnglePivot);
  return SignedAngle(Direction(),
                     target.Position2D() - (pivot ? pivot->GetTransform().Position2D() : Position2D()));
}

void RoleEntity::FaceTo(BattleEntity* target) {
  if (target) FaceDirection(target->GetNearestHurtPos(Position()) - Position(), {.target = target});
}

void RoleEntity::FaceToAttackTarget(BattleEntity* target, bool immediate, int isRanged) {
  if (!target) return;
  Vec2 offset = target->GetNearestHurtPos(Position()) - Position();
  if (const SceneObject* muzzle = isRanged > 0 ? GetPropertyGameObject(Key::GoShootPos) : nullptr) {
    const Transform& at = muzzle->GetTransform();
    const float aside = at.LocalPosition().x * (at.Parent() ? at.Parent()->WorldScale().x : 1);
    const float distance = Length(offset);
    // No heading can bring the muzzle's line onto a target this close, and asin would be given a
    // value of 1 or more in size, so the role keeps its facing.
    if (distance <= std::abs(aside)) return;
    // A muzzle 1 unit aside and a target at distance 2 turn the aim by asin(0.5), 30 degrees, so
    // that the line from the muzzle meets the target instead of the one from the role's centre.
    offset = Rotated(offset, std::asin(aside / distance) * kRadToDeg);
  }
  FaceDirection(offset, {.immediate = immediate, .target = target});
}

void RoleEntity::OnSpeedControllerFaceDirection(Vec2 direction) {
  FaceDirection(direction, {.immediate = GetPropertyInt(Key::SpeedControllerImmediateTurn) > 0});
}

void RoleEntity::FaceDirection(Vec2 direction, const Turn& turn) {
  direction = Normalized(direction);
  // A zero or non-finite direction gives no angle to turn to; a turn already running goes on.
  if (direction == Vec2(0) || !IsFinite(direction)) return;
  if (Approximately(direction, Direction())) {
    if (turn.immediate) CompleteRotate();
    if (!isDoingRotate || isRotatePaused || turningSpeed == turn.turnSpeed) return;
  }
  // If a timed turn follows, turningSpeed and IsTurning are left for it to take over.
  StopRotate(/*toStartNewRotate=*/!turn.immediate);
  TargetDirection = direction;
  FacingTarget = turn.target;

  if (HaveProperty(Key::TurnAngleToFace)) {
    StartBendingTurn(direction, turn);
  } else if (turn.immediate) {
    SetDirection(direction);
    // No tween follows that would report the new heading, so the controller is told here.
    GetSpeedController().SetDirection(direction);
  } else {
    TweenRotate(SignedAngle({0, 1}, direction), turn.turnSpeed, turn.minTime, 0);
  }
}

void RoleEntity::TweenRotate(float rotation, float turnSpeed, float /*minTime*/, float speedScale) {
  const float angle = std::abs(DeltaAngle(Angle(), rotation));
  if (turnSpeed == 0) turnSpeed = GetPropertyFloat(Key::TurnSpeed);
  if (turnSpeed == 0) turnSpeed = DefaultTurnSpeed;
  float maxSpeed = speedScale > 0 ? turnSpeed * speedScale : turnSpeed;
  // 90 degrees at 360 per second take 0.25 seconds. 9 degrees would take 0.025, so the time is
  // raised to 0.05 and the speed drops to 180.
  float time = angle / maxSpeed;
  if (time < kShortestTurn) {
    time = kShortestTurn;
    if (angle != 0) maxSpeed = angle / kShortestTurn;
  }
  RealTweenRotate(rotation, time, maxSpeed);
}

void RoleEntity::RealTweenRotate(float rotation, float rotateTime, float rotateSpeedMax, bool setSpeed,
                                 float rotateSpeedStart) {
  rotateTargetAngle = rotation;
  IsTurning = isDoingRotate = true;
  isRotatePaused = false;
  // The signed short way round: from 350 to 10 it is 20, not -340. The sign carries over into the
  // speed.
  const float left = DeltaAngle(Angle(), rotateTargetAngle);
  if (std::abs(turningSpeed) < kSlowestTurnStart) turningSpeed = Sign(left) * kSlowestTurnStart;
  if (setSpeed) turningSpeed = rotateSpeedStart;
  float speed = left / rotateTime;
  // The speed limit wins over the requested time: 90 degrees in 0.1 seconds under a limit of 360
  // are stretched to 0.25.
  if (std::abs(speed) > rotateSpeedMax) {
    speed = Sign(left) * rotateSpeedMax;
    rotateTime = left / speed;
  }
  rotateTargetSpeed = speed;
  SetRotateTargetTime(rotateTime);
  rotateStartSpeed = turningSpeed;
  rotateStartAngle = Angle();
  rotateUsedTime = 0;
}

void RoleEntity::SetRotateTargetTime(float seconds) {
  if (std::isinf(seconds)) LogInfo("hey1");  // a turn that would never end
  _rotateTargetTime = seconds;
}

// With a constant phase of the whole time the start speed plays no part.
void RoleEntity::DoRotate() {
  if (!isDoingRotate || isRotatePaused) return;
  rotateUsedTime += FixedDeltaTime;
  if (_rotateTargetTime < FixedDeltaTime || rotateUsedTime >= _rotateTargetTime) {
    turningSpeed = 0;
    return CompleteRotate();
  }
  turningSpeed = rotateTargetSpeed;
  // Worked out from the start angle each time, so rounding does not build up over the steps. The
  // last step does not come here: CompleteRotate sets the target angle exactly.
  SetAngle(rotateStartAngle + rotateUsedTime * rotateTargetSpeed);
  OnRotateTweenUpdate();
}

void RoleEntity::CompleteRotate() {
  // A second call finds the flag cleared and does nothing, so one turn is not completed twice.
  if (!std::exchange(isDoingRotate, false)) return;
  SetAngle(rotateTargetAngle);
  turningSpeed = 0;
  OnRotateTweenComplete();
}

void RoleEntity::StopRotate(bool toStartNewRotate) {
  IsAniTurning = false;
  if (!IsTurning) return;
  isDoingRotate = false;
  if (toStartNewRotate) return;
  turningSpeed = 0;
  OnRotateTweenComplete();
}

void RoleEntity::KillRotate() {
  isDoingRotate = false;
  OnRotateTweenKill();
}

void RoleEntity::PauseRotate() {
  if (!isDoingRotate) return;
  // isDoingRotate stays set, so the turn is held and not ended; RealTweenRotate lifts the pause
  // when another turn starts.
  isRotatePaused = true;
  turningSpeed = 0;
}

void RoleEntity::OnRotateTweenUpdate() { GetSpeedController().SetDirection(Direction()); }

void RoleEntity::OnRotateTweenComplete() {
  IsTurning = false;
  GetSpeedController().SetDirection(Direction());
}

}  // namespace game
