/*
 * Reads a bullet's speed limits from its properties and works out the velocity that takes it
 * towards a point. A bullet without a turn speed heads straight there; one with a turn speed moves
 * between flying on course, turning, and flying straight to make room. That choice is kept in
 * turnStatus, which the next call reads, so calls for one bullet depend on each other.
 */
#include "game/combat/bullets/bullet_speed_controller.h"

#include "engine/reflect/type.h"
#include "game/combat/bullets/bullet_entity.h"

namespace game {
namespace {

constexpr float kOnCourseAngle = 0.1f;
// Once it is making room it goes this many steps farther, or it would waver on the circle's edge.
constexpr float kExtraStepsAway = 10;

}  // namespace

ENGINE_DESCRIBE(BulletSpeedController) { type.Base<SpeedController>(); }

void BulletSpeedController::SetBullet(BulletEntity* value) { bullet = value; }

float BulletSpeedController::GetBulletPropertyFloat(BulletPropertyKey key) const {
  return bullet->GetPropertyFloat(key);
}

bool BulletSpeedController::HaveBulletProperty(BulletPropertyKey key) const {
  return bullet->HaveProperty(key);
}

float BulletSpeedController::GetMinSpeed() const {
  const float speed = bullet->TryGetPropertyFloat(BulletPropertyKey::MinSpeed)
                          .value_or(GetBulletPropertyFloat(BulletPropertyKey::Speed));
  // While following, the least speed may not exceed the followed speed, or the bullet would
  // overrun what it follows.
  return selfTargetMode == SetSpeedTargetMode::Follow ? std::min(speed, followSpeed) : speed;
}

float BulletSpeedController::GetTurnSpeed() const { return bullet->GetTurnSpeed(); }

float BulletSpeedController::GetDrag(DragType drag) const {
  if (drag == DragType::Target) return specificDrag;
  return drag == DragType::Default ? GetBulletPropertyFloat(BulletPropertyKey::SpeedDrag) : 0;
}

Vec2 BulletSpeedController::CalcVtoTargetPos(Vec2 currentV, Vec2 targetPos) {
  const float maxSpeed = GetMaxMoveSpeed();
  const Vec2 toTarget = targetPos - BodyPosition();
  if (!HaveTurnSpeed()) return Normalized(toTarget) * maxSpeed;

  const float speed = Length(currentV);
  // A resting bullet has no direction of its own, and dividing by its zero speed would give no
  // usable heading.
  const Vec2 heading = Approximately(currentV, Vec2(0)) ? RestingHeading() : currentV / speed;
  const float bearing = SignedAngle(heading, toTarget);
  if (std::abs(bearing) <= kOnCourseAngle) {
    turnStatus = SpeedTurnState::OnWay;
    return heading * maxSpeed;
  }

  const float turnSpeed = GetTurnSpeed();
  // Speed over turn rate in radians: at speed 10 and 180 degrees a second the circle's radius is
  // about 3.2.
  const float radius = speed / (turnSpeed * kDegToRad);
  const float margin =
      turnStatus == SpeedTurnState::AwayFromTarget ? maxSpeed * fixedDeltaTime * kExtraStepsAway : 0;
  if (Distance(toTarget, Perpendicular(heading) * Sign(bearing) * radius) < radius + margin) {
    turnStatus = SpeedTurnState::AwayFromTarget;
    return heading * GetMinSpeed();
  }

  turnStatus = SpeedTurnState::TurnToTarget;
  turnDelta = Sign(bearing) * std::min(turnSpeed * fixedDeltaTime, std::abs(bearing));
  // The turn takes bearing / turnSpeed seconds. At 90 degrees, 180 a second and speed 10 it covers
  // 5 units, so a target 4 away calls for the least speed.
  const bool arrivesTooSoon = std::abs(bearing) / turnSpeed * speed > Length(toTarget);
  return Rotated(heading, turnDelta) * (arrivesTooSoon ? GetMinSpeed() : maxSpeed);
}

}  // namespace game
