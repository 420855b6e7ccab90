/*
 * Turns a role by bending its body as well as rotating its root, the bend being a TurnAngle
 * animation posed at a chosen normalized time. To face a target, StartBendingTurn splits the angle
 * between the two, TweenAniRotate makes speeds of the shares, and CheckTurnAngleAnimationToFace
 * advances them until the rest is small enough for FixTurnAngle. For walking,
 * CheckTurnAngleAnimationToWalk bends the body after a point dragged behind the role. The
 * aniTurning fields carry a turn from one call to the next.
 */
#include "game/roles/role/role_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

constexpr float kStraightPose = 0.5f;
constexpr float kLeastRootShare = 0.3f;
constexpr float kTimeWithoutSpeed = 0.5f;
constexpr float kFramesToSnap = 1.5f;

// The side e of a triangle with the sides a and b, where the given angle lies between a and e.
float ThirdSide(float a, float b, float degrees) {
  // A side b shorter than the height can't reach the line of e, and no triangle gives 0. With a =
  // 3, b = 5 and 90 degrees, the height is 3 and the result 4.
  const float cosine = std::cos(degrees * kDegToRad);
  const float height = a * std::sin(degrees * kDegToRad);
  if ((a >= b && cosine < 0) || b < std::abs(height)) return 0;
  return cosine * a + std::sqrt(Square(b) - Square(height));
}

// The angle between the sides a and b.
float AngleOpposite(float a, float b, float e) {
  // Sides that can't close count as flat, 180 or 0. This also catches an a or b of 0 before it
  // could become a divisor below.
  if (e >= a + b) return 180;
  if (a >= b + e || b >= a + e) return 0;
  return std::acos(Clamp((Square(a) + Square(b) - Square(e)) / (2 * a * b), -1, 1)) * kRadToDeg;
}

}  // namespace

// Maps the bend from full one way to full the other onto 0 to 1: with a full bend of 60, -60 gives
// 0, 0 gives 0.5 and 30 gives 0.75. Larger angles are clamped.
float RoleEntity::PoseOfBend(float degrees) const {
  const float fullBend = GetPropertyFloat(Key::AnimationTurnAngle);
  return fullBend != 0 ? Clamp01((degrees / fullBend + 1) / 2) : kStraightPose;
}

// The animation is never played, only posed.
int RoleEntity::EnsureBendTrack() {
  ObjectSprite& sprite = *GetSpriteController();
  int track = sprite.GetAnimationTrack(ObjectAnimation::TurnAngle);
  if (track >= 0) return track;
  track = sprite.PlayAnimation(ObjectAnimation::TurnAngle);
  sprite.AnimationGotoNormalizedTime(kStraightPose, track);
  sprite.PauseAnimation({}, track);
  return track;
}

void RoleEntity::StartBendingTurn(Vec2 direction, const Turn& turn) {
  const float angle =
      turn.target ? CalcAngleDiffToFaceTarget(turn.target) : SignedAngle(Direction(), direction);
  float rootShare = 0;
  if (!HaveStaticFlag(ObjectStaticFlag::NoRotate)) {
    // The root takes what the bend can't: for 90 degrees from straight with a full bend of 60,
    // that is 30 / 90, a third. A turn of 40 would fit the bend, yet the root still takes 0.3 of
    // it.
    const float total = std::abs(angle + SignedAngle(Up(), Direction()));
    const float beyondBend = total - GetPropertyFloat(Key::AnimationTurnAngle);
    rootShare = std::max(beyondBend > 0 ? beyondBend / total : 0, kLeastRootShare);
  }
  TweenAniRotate(angle, turn.turnSpeed, turn.minTime, 1 - rootShare, turn.immediate);
}

// The root, the pointing part and the target form a triangle, whose angle at the pointing part is known.
float RoleEntity::CalcAngleDiffToFaceTarget(BattleEntity* target) {
  if (!target || !HaveProperty(Key::TurnAngleToFace)) return 0;
  const SceneObject* pointer = GetPropertyGameObject(Key::GoTurnAngleDirection);
  const Vec2 toPointer = pointer ? pointer->GetTransform().Position2D() - Position2D() : Vec2(0);
  const Vec2 toTarget = target->GetNearestHurtPos(Position()) - Position();
  const float around = SignedAngle(Up(), toPointer);
  const float bent = SignedAngle(Up(), Direction());

  float correction = -bent;
  if (!Approximately(toPointer, Vec2(0))) {
    const float a = Length(toPointer);
    const float b = Length(toTarget);
    // The target has to lie atRoot away from the pointing part, as seen from the root. With the
    // part 3 straight ahead, the target 5 away and a bend of 90, ThirdSide gives 4 and atRoot is
    // about 53 instead of 90, because the part sits away from the root.
    const float atRoot = AngleOpposite(a, b, ThirdSide(a, b, std::abs(around) + 180 - std::abs(bent)));
    correction = (bent < 0 ? atRoot : -atRoot) - around;
  }
  return SignedAngle(Up(), Rotated(toTarget, correction));
}

void RoleEntity::TweenAniRotate(float angleDiff, float turnSpeed, float minTime, float aniScale,
                                bool immediate) {
  if (turnSpeed == 0) turnSpeed = GetPropertyFloat(Key::TurnSpeed);
  aniTurningScale = aniScale;
  const float bent = SignedAngle(Up(), Direction());
  // Angle and speed are scaled alike, so the share leaves the time unchanged: 90 degrees at 180
  // with a scale of 0.7 become 63 at 126, still 0.5 seconds. A longer minTime lowers the speed
  // instead.
  float speed = aniScale > 0 ? turnSpeed * aniScale : turnSpeed;
  const float angle = angleDiff * aniScale;
  float time = speed > 0 ? std::abs(angle) / speed : kTimeWithoutSpeed;
  if (minTime >= 0 && minTime > time) {
    time = minTime;
    speed = std::abs(angle) / time;
  } else if (speed <= 0) {
    speed = std::abs(angle) / time;
  }
  aniTurningSpeed = speed;
  ObjectSprite* sprite = GetSpriteController();
  // A scale of 0 leaves either no time or no speed and so returns here, before the division by it.
  if (!(time > 0 && speed > 0) || !sprite) return;
  aniTurningRootSpeed = (1 - aniScale) * (speed / aniScale);
  aniTurningToRatio = PoseOfBend(bent + angleDiff);
  aniTurningAngle = angle;

  const int track = EnsureBendTrack();
  if (immediate) {
    sprite->AnimationGotoNormalizedTime(aniTurningToRatio, track);
    sprite->UpdateImmediately();
    TurnRootBy(angle * (1 - aniScale));
  } else if (time < FixedDeltaTime) {
    FixTurnAngle();
  } else {
    aniTurningFromRatio = sprite->GetCurrentAnimationNormalizedTime(track);
    IsAniTurning = true;
    aniTurningRatioSpeed = (aniTurningToRatio - aniTurningFromRatio) / time;
  }
}

void RoleEntity::CheckTurnAngleAnimationToFace() {
  if (!IsAniTurning || !HaveProperty(Key::TurnAngleToFace)) return;
  IsAniTurning = static_cast<bool>(FacingTarget);
  ObjectSprite& sprite = *GetSpriteController();
  const int track = sprite.GetAnimationTrack(ObjectAnimation::TurnAngle);
  if (!IsAniTurning || track < 0) return;

  const float left = CalcAngleDiffToFaceTarget(FacingTarget);
  const float wholeSpeed = aniTurningRootSpeed + aniTurningSpeed;
  // A changed sign means that the turn has gone past the target or the target has crossed over, so
  // the tween stops.
  IsAniTurning = Sign(left) == Sign(aniTurningAngle);
  if (!IsAniTurning) return;
  if (std::abs(left) <= kFramesToSnap * std::abs(wholeSpeed * DeltaTime)) return FixTurnAngle();

  const float pose = sprite.GetCurrentAnimationNormalizedTime(track);
  if (aniTurningRatioSpeed != 0) {
    if ((aniTurningRatioSpeed > 0 && pose >= 1) || (aniTurningRatioSpeed < 0 && pose <= 0)) {
      // The bend is at its limit, so the root takes over its speed too and the turn keeps its
      // pace.
      aniTurningRootSpeed = wholeSpeed;
      aniTurningRatioSpeed = aniTurningSpeed = 0;
    } else {
      sprite.AnimationGotoNormalizedTime(pose + DeltaTime * aniTurningRatioSpeed, track);
    }
  }
  const float step = Sign(left) * aniTurningRootSpeed * DeltaTime;
  TurnRootBy(std::abs(left) * (1 - aniTurningScale) < std::abs(step) ? left : step);
}

void RoleEntity::FixTurnAngle() {
  if (!FacingTarget || !HaveProperty(Key::TurnAngleToFace)) return;
  const float left = CalcAngleDiffToFaceTarget(FacingTarget);
  StopRotate();
  TurnRootBy(left);
}

void RoleEntity::CheckTurnAngleAnimationToWalk() {
  const std::optional<float> length = TryGetPropertyFloat(Key::TurnAngleToMove);
  if (!length || !GetSpriteController()) return;
  const Vec2 direction = Direction();
  float angle = 0;
  if (lastFrameSettedTurnAngleTime >= 0 && IsFinite(turnAnglePointLastPos)) {
    const float fullBend = GetPropertyFloat(Key::AnimationTurnAngle);
    angle = Clamp(-SignedAngle(Position2D() - turnAnglePointLastPos, direction), -fullBend, fullBend);
    // What is left of its turning speed straightens it.
    const float budget = GetPropertyFloat(Key::TurnSpeed) * (Clock::Time() - lastFrameSettedTurnAngleTime) *
                             relativeTimeScale -
                         engine::Angle(lastDirection, direction) - std::abs(angle - lastAngle);
    // With a time scale of 1, a speed of 180 over 0.02 seconds allows 3.6 degrees; 1 spent on
    // direction and 1 on the bend leave 1.6 for straightening.
    if (budget > 0) angle = MoveTowards(angle, 0, budget);
    aniTurningToRatio = PoseOfBend(angle);
    GetSpriteController()->AnimationGotoNormalizedTime(aniTurningToRatio, EnsureBendTrack());
  }
  // The point is set back to its exact length behind the role, at the limited angle, and the next
  // call measures from there.
  turnAnglePointLastPos = Position2D() - Rotated(direction * *length, angle);
  lastDirection = direction;
  lastAngle = angle;
  lastFrameSettedTurnAngleTime = Clock::Time();
}

void RoleEntity::CheckTurnAngleAnimationToWalkOld() {
  const std::optional<float> length = TryGetPropertyFloat(Key::TurnAngleToMove);
  if (!length || passedPoses.empty() || !GetSpriteController()) return;
  Vec2 trailingPoint = passedPoses.back();
  float left = *length;
  // Follows the passed poses backwards until the length is used up: with a length of 3 and
  // segments of 2, it covers the first and half of the second.
  for (auto older = passedPoses.rbegin() + 1; older != passedPoses.rend() && left > 0; ++older) {
    const float segment = Distance(trailingPoint, *older);
    trailingPoint = MoveTowards(trailingPoint, *older, left);
    left -= segment;
  }
  const float angle = -SignedAngle(Position2D() - trailingPoint, Direction());
  GetSpriteController()->AnimationGotoNormalizedTime(PoseOfBend(angle), EnsureBendTrack());
}

}  // namespace game
