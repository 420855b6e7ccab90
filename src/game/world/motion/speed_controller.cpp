/*
 * Turns movement targets and outside pushes into one rigid body's velocity. The setters mostly
 * record a target, a drag and queued pushes; OnFixedStep then has CheckAcceleration resolve them,
 * driving towards the target or coasting when there is none. The body's own velocity
 * (currentSelfV) and the pushes (outterVelocity) are kept apart and summed only when written. Both
 * are held free of the time scale, which SetVelocity multiplies in and GetVelocity divides out.
 * Init has to run first, because the speed limit comes from a callback it stores.
 */
#include "game/world/motion/speed_controller.h"

#include "engine/physics/rigid_body.h"
#include "engine/reflect/type.h"
#include "game/foundation/run_context.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

constexpr float kSlowestPush = 0.1f;
constexpr float kMinSpeedShare = 0.2f;
constexpr float kReachTolerance = 0.01f;

bool IsZero(Vec2 v) { return Approximately(v, Vec2(0)); }

// How far a unit speed carries in so many steps that each keep a share of it.
float CoastingTime(float keep, float steps) {
  // Sums the series 1 + keep + keep^2 and so on, one term per step, times the step's length. A
  // keep of 0.5 over 2 steps gives 1.5 step lengths. A keep of 1 would divide by zero, so it
  // counts the plain steps.
  return Clock::FixedStep() * (keep >= 1 ? steps : (1 - std::pow(keep, steps)) / (1 - keep));
}

}  // namespace

ENGINE_DESCRIBE(SpeedController) {
  ENGINE_FIELD(slip).Key(0);
  ENGINE_FIELD(Active).Key(1);
  ENGINE_FIELD(outterVelocityMode).Key(3);
  ENGINE_FIELD(outterVelocityPriority).Key(4);
  ENGINE_FIELD(outterVelocitys).Key(5);
  ENGINE_FIELD(outterVelocity).Key(6);
  ENGINE_FIELD(selfTargetMode).Key(7);
  ENGINE_FIELD(selfTargetVelocity).Key(8);
  ENGINE_FIELD(selfTargetPosition).Key(9);
  ENGINE_FIELD(followDistance).Key(10);
  ENGINE_FIELD(followRotate).Key(11);
  ENGINE_FIELD(followSpeed).Key(12);
  ENGINE_FIELD(isJumpMove).Key(14);
  ENGINE_FIELD(jumpSpeed).Key(15);
  ENGINE_FIELD(jumpTime).Key(16);
  ENGINE_FIELD(speedMult).Key(17);
  ENGINE_FIELD(turnStatus).Key(18);
  ENGINE_FIELD(KeepFaceToDirection).Key(20);
  type.Field("s_direction", &SpeedController::direction).Key(21);
  type.Field("s_isJumping", &SpeedController::IsJumping).Key(22);
  ENGINE_FIELD(currentSelfV).Key(23);
}

void SpeedController::Init(RigidBody* body, OrderedMap<ObjectPropertyKey, float> properties,
                           std::function<bool()> isLostControl, std::function<bool()> canMove,
                           std::function<void(Vec2)> onSetDirection, std::function<float()> getMaxMoveSpeed) {
  SetPhysicsBody(body);
  propertyFloat = std::move(properties);
  CheckIsLostControl = std::move(isLostControl);
  CheckCanMove = std::move(canMove);
  OnSetDirection = std::move(onSetDirection);
  this->getMaxMoveSpeed = std::move(getMaxMoveSpeed);
  // The step tests these flags instead of the callbacks, so a callback assigned directly after
  // Init is not asked, and one cleared directly would still be called while empty.
  ownerLosesControl = static_cast<bool>(CheckIsLostControl);
  ownerMayStop = static_cast<bool>(CheckCanMove);
  for (size_t i = 0; i < kStepKeys.size(); ++i) {
    const float* value = propertyFloat.Find(kStepKeys[i]);
    // A missing property stays empty rather than 0, since HaveProperty must tell the two apart.
    stepProperties[i] = value ? std::optional(*value) : std::nullopt;
  }
}

void SpeedController::SetPhysicsBody(RigidBody* body) {
  physicsBody = body;
  // Losing the body keeps the role, transform and direction, so BodyPosition can still answer from
  // the role.
  if (!body) return;
  transform = &body->GetTransform();
  // A bullet, which is no role, is told by its kind, where a failed cast compares type names.
  RenderEntity* owner = GetEntity(body);
  role = owner && owner->ObjectType != RenderObjectType::Bullet ? AsEntity<RoleEntity>(owner) : nullptr;
  // A body at rest has no heading of its own, so its up axis stands in.
  direction = Normalized(IsZero(body->Velocity()) ? body->GetTransform().Up() : body->Velocity());
}

Vec2 SpeedController::BodyPosition() const {
  if (physicsBody) return physicsBody->Position();
  return role ? role->Position2D() : Vec2(0);
}

Vec2 SpeedController::RestingHeading() const {
  if (role) return role->RootDirection();
  return physicsBody ? physicsBody->GetTransform().Up() : direction;
}

// A multiplier of 0 or less counts as none: a speed of 5 gives 7.5 at 1.5, and 5 at 0.
float SpeedController::GetMaxMoveSpeed() const { return getMaxMoveSpeed() * (speedMult > 0 ? speedMult : 1); }

Vec3 SpeedController::GetVelocity() const {
  // A time scale of 0 answers zero instead of dividing by it. A body moving at 3 under a scale of
  // 0.5 reports 6.
  return ToVec3(physicsBody && timescale != 0 ? physicsBody->Velocity() / timescale : Vec2(0));
}

void SpeedController::SetVelocity(Vec2 velocity) {
  if (physicsBody) physicsBody->SetVelocity(velocity * timescale);
}

void SpeedController::SetDirection(Vec2 value) {
  direction = Normalized(value);
  // Turns the target velocity without changing its length, so a running target keeps its speed.
  selfTargetVelocity = Rotated(selfTargetVelocity, SignedAngle(selfTargetVelocity, direction));
}

void SpeedController::OnFixedStep() {
  if (!Active) return;
  fixedDeltaTime = Clock::FixedStep() * timescale;
  CheckAcceleration();
}

// The order matters: what is wanted comes first, then the owner's veto, then arrival, and coasting
// last. The pushes are brought up to date just before the sum is written.
void SpeedController::CheckAcceleration() {
  if (!physicsBody) return;
  const DragType drag = IsLostControl() ? DragType::LostControl : dragType;
  if (CoastsUnpushed()) return CoastUnpushed(drag);
  // Turns the half that the previous step left over; GetRealDirection has already counted it in
  // the direction shown. Exchanging it for 0 keeps it from being applied twice.
  if (turnDelta != 0) currentSelfV = Rotated(currentSelfV, std::exchange(turnDelta, 0) / 2);

  const std::optional<Vec2> driven = DrivenVelocity();
  Vec2 velocity = driven.value_or(Vec2(0));
  if (avoidEnemyCollide) velocity += AvoidCollideByRepulsion();
  // Without an Acceleration property the wanted velocity applies at once.
  if (driven && accType == AccType::Default && HaveAcceralation()) velocity = Accelerate(velocity);
  // A driven body stops dead here, while an undriven one still coasts, because Coast starts from
  // currentSelfV.
  if (!CanMove()) velocity = {0, 0};
  // Arrival means being within one step's travel, which keeps the body from shuttling over the
  // point. At speed 5 and a step of 0.02 that is 0.1. It is measured to the real target, not to a
  // detour point.
  if (selfTargetMode == SetSpeedTargetMode::Pos &&
      Distance(BodyPosition(), selfTargetPosition) <= GetMaxMoveSpeed() * fixedDeltaTime) {
    FinishTarget();
  }
  // Tests the value taken before FinishTarget, so the arriving step still moves at its driven
  // velocity and coasting starts with the next one.
  if (!driven) velocity = Coast(velocity, drag);
  if (!HasReachTarget() && !IsZero(velocity)) Face(GetRealDirection(velocity));

  UpdateOutterVelocity(drag);
  SetVelocity(outterVelocity + velocity);
  // Stored without the pushes, so that a push is not accelerated or dragged as if it were the
  // body's own movement.
  currentSelfV = velocity;
}

// Most bullets in the air fly so, straight on and slowing by their drag only.
bool SpeedController::CoastsUnpushed() const {
  // Whether the owner may move does not enter: a coasting step wants nothing of its own to stop.
  return selfTargetMode == SetSpeedTargetMode::None && turnDelta == 0 && !avoidEnemyCollide &&
         outterVelocitys.empty() && outterVelocity == Vec2(0);
}

// The steps of a whole one that change anything here: its own velocity keeps its drag's share, and the
// pushes from outside, of which there are none, start again.
void SpeedController::CoastUnpushed(DragType drag) {
  // Must give the same result as Coast with nothing wanted, including an exact zero once the
  // length has vanished.
  Vec2 velocity{0};
  if (0 < Length(currentSelfV)) {
    currentSelfV *= Keep(drag);
    if (0 < Length(currentSelfV)) velocity = currentSelfV;
  }
  outterVelocity = {0, 0};
  outterVelocityMode = SetVelocityMode::Add;
  outterVelocityPriority = 0;
  SetVelocity(outterVelocity + velocity);
  currentSelfV = velocity;
}

// None while it only coasts.
std::optional<Vec2> SpeedController::DrivenVelocity() {
  // Between jumps nothing drives the body, so the velocity set by Jump only coasts.
  if (isJumpMove) return std::nullopt;
  switch (selfTargetMode) {
    case SetSpeedTargetMode::Speed: CountDownTargetVelocity(); return selfTargetVelocity;
    case SetSpeedTargetMode::Pos:
      // While a detour is in force its point takes the target's place.
      return CalcVtoTargetPos(currentSelfV, avoidingToMidPosSet ? avoidingToMidPos : selfTargetPosition);
    case SetSpeedTargetMode::Follow: {
      // When the followed one has gone, the present velocity counts as driven, so it holds without
      // drag.
      if (!selfTargetFollow) return currentSelfV;
      const Vec2 target = selfTargetFollow->Position2D();
      return followDistance != 0 ? CalcVtoFollowPos(currentSelfV, target)
                                 : CalcVtoTargetPos(currentSelfV, target);
    }
    default: return std::nullopt;
  }
}

// The last step of a timed velocity is slower by what is missing of its time, so the distance comes out
// exact.
void SpeedController::CountDownTargetVelocity() {
  // With a step of 0.02, a duration of 0.05 runs two full steps, a third at half speed for the
  // remaining 0.01, and then zero. The countdown uses the unscaled step. An untimed velocity
  // passes through unchanged.
  const float step = Clock::FixedStep();
  if (selfTargetVelocityDuration > step) {
    selfTargetVelocityDuration -= step;
  } else if (selfTargetVelocityDuration > 0) {
    selfTargetVelocity *= std::exchange(selfTargetVelocityDuration, 0) / step;
    selfTargetVelocityDurationEnding = true;
  } else if (selfTargetVelocityDurationEnding) {
    selfTargetVelocity = {0, 0};
  } else {
    return;
  }
  // Written on every step of a timed velocity, so it is formatted in place rather than into a new string.
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), "==1224 CheckAcceleration ({:.2f}, {:.2f}) {} {}",
                 selfTargetVelocity.x, selfTargetVelocity.y, selfTargetVelocityDuration,
                 selfTargetVelocityDurationEnding);
  WriteLog(LogLevel::Info, std::string_view(line.data(), line.size()));
}

Vec2 SpeedController::Accelerate(Vec2 target) {
  // Only the speed is ramped; the heading is the target's at once. From 2 towards 5 with an
  // acceleration of 10 and a step of 0.02, the speed becomes 2.2. A gap within one change lands
  // exactly on the target, so the speed does not swing around it.
  const float speed = Length(currentSelfV);
  const float gap = Length(target) - speed;
  const float change = std::abs(GetAcceleration()) * fixedDeltaTime;
  if (change < std::abs(gap)) return Normalized(target) * (speed + Sign(gap) * change);
  if (selfTargetMode == SetSpeedTargetMode::Speed) FinishTarget();
  return target;
}

// What is wanted here is the repulsion at most; it may steer what is left of the velocity, but not reverse
// it.
Vec2 SpeedController::Coast(Vec2 wanted, DragType drag) {
  // Drag applies only while the body is faster than what is wanted, and the comparison is repeated
  // after it. At speed 4 with a keep of 0.96 and a slower wish to one side, the result is 3.84
  // along the wish. Against an opposing wish it keeps its own heading.
  if (Length(wanted) < Length(currentSelfV)) currentSelfV *= Keep(drag);
  if (Length(wanted) >= Length(currentSelfV)) return wanted;
  if (IsZero(wanted) || Dot(wanted, currentSelfV) < 0) return currentSelfV;
  return Normalized(wanted) * Length(currentSelfV);
}

void SpeedController::Face(Vec2 newDirection) {
  direction = Normalized(newDirection);
  if (KeepFaceToDirection && OnSetDirection) OnSetDirection(direction);
}

void SpeedController::UpdateOutterVelocity(DragType drag) {
  // Only the carried push decays; those queued since the last step join afterwards at full
  // strength. The movement's Slide or Target drag does not apply to pushes.
  outterVelocity *= Keep(drag == DragType::LostControl ? drag : DragType::Default);
  // Decay by a share would hardly ever reach zero, and CoastsUnpushed needs zero to take its short
  // path again.
  if (Length(outterVelocity) < kSlowestPush) outterVelocity = {0, 0};
  outterVelocity = PendingOutterVelocity();
  outterVelocitys.clear();
  outterVelocityMode = SetVelocityMode::Add;
  outterVelocityPriority = 0;
}

Vec2 SpeedController::PendingOutterVelocity() const {
  // With (2, 0) carried and (1, 0) and (0, 3) queued, adding gives (3, 3), while replacing gives
  // the last one, (0, 3).
  if (outterVelocityMode == SetVelocityMode::Replace && !outterVelocitys.empty())
    return outterVelocitys.back();
  return std::accumulate(outterVelocitys.begin(), outterVelocitys.end(), outterVelocity);
}

void SpeedController::ReplacePending(Vec2 velocity, SetVelocityMode mode, int priority) {
  outterVelocitys.assign(1, velocity);
  outterVelocityMode = mode;
  outterVelocityPriority = priority;
}

void SpeedController::SetOutterVelocity(Vec2 velocity, SetVelocityMode mode, int priority) {
  // Additions pile up whatever their priority. The priority only decides when a replacement is
  // pending or being made, and then an equal one wins.
  if (mode == SetVelocityMode::Add && outterVelocityMode == mode) return outterVelocitys.push_back(velocity);
  if (priority < outterVelocityPriority) return;

  if (mode == SetVelocityMode::Add) {
    ReplacePending(velocity, mode, priority);
  } else if (mode == SetVelocityMode::Replace) {
    // The body's own velocity has to go too, or it would be added to the push that is meant to
    // replace it.
    StopMove(/*isSelfOnly=*/true, /*force=*/true);
    ReplacePending(velocity, mode, priority);
  } else if (mode == SetVelocityMode::Max) {
    // Chosen per axis: a push of (5, -1) over a base of (2, -3) gives (5, -3), and an axis with no
    // push keeps its base. A push against the base's sign wins.
    const auto stronger = [](float push, float base) {
      return push > 0 ? std::max(push, base) : push < 0 ? std::min(push, base) : base;
    };
    const Vec2 base = PendingOutterVelocity();
    // Queued as a replacement because the base already includes the carried push, which adding
    // would count twice.
    ReplacePending({stronger(velocity.x, base.x), stronger(velocity.y, base.y)}, SetVelocityMode::Replace,
                   priority);
  }
}

Vec2 SpeedController::SetSelfTargetVelocity(Vec2 velocity, DragType drag, AccType acc, bool force,
                                            float duration) {
  dragType = drag;
  accType = acc;
  selfTargetVelocity = velocity;
  selfTargetVelocityDuration = duration;
  selfTargetVelocityDurationEnding = false;
  avoidingToMidPosSet = false;
  // A zero velocity keeps the last direction, so a stopped body still has a heading.
  if (!IsZero(velocity)) direction = Normalized(velocity);

  if (acc == AccType::Default) {
    // Starting at full speed skips the ramp, which would shorten the distance covered in the given
    // time.
    if (duration > 0) currentSelfV = velocity;
    // The body itself is not touched yet; the next step takes the target up.
    selfTargetMode = SetSpeedTargetMode::Speed;
  } else if (force || CanMove()) {
    SetVelocity(velocity);
    currentSelfV = velocity;
    selfTargetMode = SetSpeedTargetMode::None;
  }
  return velocity;
}

void SpeedController::StopMove(bool isSelfOnly, bool force) {
  if (!physicsBody) return;
  SetSelfTargetVelocity({0, 0}, DragType::Default, AccType::Replace, force);
  if (isSelfOnly) return;
  outterVelocitys.clear();
  outterVelocity = {0, 0};
}

float SpeedController::LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : Clock::TimeSinceLevelLoad();
}

void SpeedController::SetSelfTargetPos(Vec2 position, DragType drag) {
  const Vec2 heading = Normalized(position - BodyPosition());
  // In the air the drag and facing chosen by Jump stay as they are; only the target is updated.
  if (!IsJumping) {
    dragType = drag;
    if (isJumpMove && KeepFaceToDirection) Face(heading);
  }
  // Setting the same target again would otherwise wipe a detour before it is finished. Once the
  // detour is older than AvoidingResetInterval it is dropped, and the straight way is tried again.
  const bool keepsDetour = avoidingToMidPosSet && selfTargetMode == SetSpeedTargetMode::Pos &&
                           Approximately(position, selfTargetPosition) &&
                           LevelTime() - avoidingToMidSetTime <= AvoidingResetInterval;
  if (!keepsDetour) avoidingToMidPosSet = false;

  accType = AccType::Default;
  selfTargetMode = SetSpeedTargetMode::Pos;
  selfTargetPosition = position;
  selfTargetVelocity = heading * GetMaxMoveSpeed();
  selfTargetVelocityDuration = 0;
  selfTargetVelocityDurationEnding = false;
}

void SpeedController::SetFollowTarget(Transform* target, float distance, float rotateSpeed) {
  selfTargetFollow = target;
  followDistance = distance;
  followRotate = rotateSpeed;
  // The orbit's circumference over the time of a full turn: a distance of 2 at 90 degrees per
  // second gives 12.57 / 4, about 3.14.
  followSpeed = distance * 6.2831855f / (360 / rotateSpeed);
  dragType = DragType::Default;
  accType = AccType::Default;
  selfTargetMode = SetSpeedTargetMode::Follow;
  avoidingToMidPosSet = false;
}

// Halves the range of keep until the coasting distance fits, since a larger keep travels further.
// The body must have been set before, as the transform comes from it. The velocity itself is left
// alone.
void SpeedController::SetSlowDownToReachTarget(Vec3 position, float seconds) {
  const float distance = Distance(transform->Position(), position);
  const float speed = Length(GetVelocity());
  const float steps = std::trunc(seconds / Clock::FixedStep());
  float lower = 0;
  float upper = 1;
  float keep = 0.5f;
  // Ends when the midpoint can no longer be told from a bound, as happens when the position is out
  // of reach at this speed.
  while (keep != lower && keep != upper) {
    const float travel = speed * CoastingTime(keep, steps);
    if (!(std::abs(travel - distance) > kReachTolerance)) break;
    (travel < distance ? lower : upper) = keep;
    keep = (lower + upper) / 2;
  }
  dragType = DragType::Target;
  // Turns the share kept back into a drag: 0.96 at a step of 0.02 is a drag of 2.
  specificDrag = (1 - keep) / Clock::FixedStep();
  avoidingToMidPosSet = false;
}

void SpeedController::SetSpeedToReachTarget(Vec3 position, float /*time*/) {
  const float drag = GetDrag(DragType::Default);
  const float keep = 1 - drag * Clock::FixedStep();
  if (keep <= 0) return LogWarning("Too large drag to move.");
  // Each step drags before it moves, so the whole way is speed * keep / drag, solved here for the
  // speed. A drag of 2, a step of 0.02 and a distance of 4.8 give 2 * 4.8 / 0.96 = 10.
  const float speed = drag * Distance(transform->Position(), position) / keep;
  SetSelfTargetVelocity(Normalized(Vec2(position) - BodyPosition()) * speed, DragType::Default,
                        AccType::Replace);
}

void SpeedController::FinishTarget() {
  selfTargetMode = SetSpeedTargetMode::None;
  turnStatus = SpeedTurnState::None;
}

void SpeedController::SetAsJumpMove(float speed, float seconds) {
  isJumpMove = true;
  jumpSpeed = speed;
  jumpTime = seconds;
}

// Takes its heading from the current target; with neither a Speed nor a Pos target it jumps on the
// spot.
void SpeedController::Jump() {
  Vec2 velocity{0};
  if (selfTargetMode == SetSpeedTargetMode::Speed) {
    velocity = direction * jumpSpeed;
    dragType = DragType::Slide;
  } else if (selfTargetMode == SetSpeedTargetMode::Pos) {
    const Vec2 way = selfTargetPosition - BodyPosition();
    const float travel = GetMoveDistance(jumpSpeed, DragType::Slide, jumpTime);
    // Distance grows in proportion to speed, so scaling the speed lands on the target: 3 to go
    // with a travel of 6 halves it. A target beyond reach gets the full speed and is not met.
    const bool overshoots = GetDrag(DragType::Slide) != 0 && travel > Length(way);
    velocity = Normalized(way) * jumpSpeed * (overshoots ? Length(way) / travel : 1);
    dragType = DragType::Slide;
  }
  if (!IsZero(velocity)) Face(GetRealDirection(velocity));
  currentSelfV = velocity;
  SetVelocity(velocity);
  IsJumping = true;
}

void SpeedController::JumpLand() {
  // Forced, so that the jump's velocity ends even when the owner may not move. Outside pushes
  // carry on.
  StopMove(/*isSelfOnly=*/true, /*force=*/true);
  IsJumping = false;
}

float SpeedController::GetMaxAcceleration(float toSpeed) const {
  // A speed of 0 stands for the maximum. With a slip of 1 and a speed of 5 this is 10.1.
  return slip * (2 * (toSpeed != 0 ? toSpeed : GetMaxMoveSpeed()) + 0.1f);
}

float SpeedController::GetMinSpeed() const {
  return IsLostControl() ? 0 : GetPropertyFloat(ObjectPropertyKey::MinSpeed);
}

float SpeedController::GetMinSpeedToMove() const {
  if (IsLostControl()) return 0;
  const float minSpeed = GetPropertyFloat(ObjectPropertyKey::MinSpeed);
  // Unlike GetMinSpeed, an unset minimum falls back to a share of the maximum, so a maximum of 5
  // gives 1.
  return minSpeed > 0 ? minSpeed : kMinSpeedShare * GetMaxMoveSpeed();
}

float SpeedController::GetDrag(DragType drag) const {
  switch (drag) {
    case DragType::Default: return GetPropertyFloat(ObjectPropertyKey::DragMax);
    case DragType::LostControl: return GetPropertyFloat(ObjectPropertyKey::DragInRecover);
    case DragType::Slide: return GetPropertyFloat(ObjectPropertyKey::DragInSlide);
    case DragType::Target: return specificDrag;
    default: return 0;
  }
}

float SpeedController::GetPropertyFloat(ObjectPropertyKey key, float fallback) const {
  const auto step = std::ranges::find(kStepKeys, key);
  // For these keys the copy is final: a missing one gives the fallback without a search of the
  // map.
  if (step != kStepKeys.end()) return stepProperties[step - kStepKeys.begin()].value_or(fallback);
  return propertyFloat.GetOr(key, fallback);
}

bool SpeedController::HaveProperty(ObjectPropertyKey key) const {
  const auto step = std::ranges::find(kStepKeys, key);
  if (step != kStepKeys.end()) return stepProperties[step - kStepKeys.begin()].has_value();
  return propertyFloat.contains(key);
}

float SpeedController::GetMoveDistance(float speed, DragType drag, float seconds) const {
  const float step = Clock::FixedStep();
  // Clamped like Keep, so a very large drag leaves one step of travel rather than a negative
  // share. A speed of 10 with a drag of 2 over two steps of 0.02 goes 0.392.
  return speed * CoastingTime(std::max(0.f, 1 - GetDrag(drag) * step), seconds / step);
}

Vec2 SpeedController::GetRealDirection(Vec2 velocity) const {
  // Adds the half turn that the next step will make, so the facing does not lag behind the turn.
  return IsZero(velocity) ? direction : Normalized(Rotated(velocity, turnDelta / 2));
}

}  // namespace game
