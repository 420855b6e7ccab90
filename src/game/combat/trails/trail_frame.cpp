/*
 * Prepares recorded weapon poses for the trail generators and measures how far one pose turned
 * from another. The constructor first lines up the hilt on curved sweeps. Scale measures from the
 * pivot, so it belongs before ConvertToWorldSpace, which overwrites the same points.
 */
#include "game/combat/trails/trail_frame.h"

namespace game {
namespace {

constexpr float kLeastHiltShare = 0.3f;  // Of the tip's distance from the pivot.

}  // namespace

SwordTrailFrame::SwordTrailFrame(std::vector<Vec3> recorded, float time, bool isCurve)
    : points(std::move(recorded)), time(time) {
  const float reach = glm::length(Tip());
  if (!isCurve || reach == 0) return;
  const float blade = glm::distance(Vec2(First()), Last());
  // With a reach of 4 and a blade of 1 the hilt lands at 3; a blade of 3 would give a share of
  // 0.25, so the floor puts it at 1.2.
  points.front() = Tip() * std::max(1 - blade / reach, kLeastHiltShare);
}

void SwordTrailFrame::ConvertToWorldSpace(const Transform& root) {
  for (Vec3& point : points) point = root.TransformPoint(point);
}

void SwordTrailFrame::Scale(float range, float fan) {
  for (Vec3& point : points) {
    point *= range;
    if (fan == 1 || Vec2(point) == Vec2(0)) continue;
    const Vec2 direction = FromBearing(BearingOf(Vec2(point)) * fan);
    const Vec3 scaled(direction * glm::length(point), 0);
    LogInfo("FanScale ({}, {}, {}) -> ({}, {}, {})", point.x, point.y, point.z, scaled.x, scaled.y, scaled.z);
    point = scaled;
  }
}

float GetAngleBetween(SwordTrailShape shape, Vec2 a, Vec2 b) {
  const float angle = SignedAngle(a, b);
  // A signed angle of -90 becomes 270 here.
  if (shape == SwordTrailShape::Counterclockwise && angle < 0) return angle + 360;
  if (shape == SwordTrailShape::Clockwise && angle > 0) return angle - 360;
  return angle;
}

SweepAngles GetAngleBetweenPoints(SwordTrailShape shape, const SwordTrailFrame& a, const SwordTrailFrame& b) {
  return {.angle1 = GetAngleBetween(shape, Vec2(a.First()), Vec2(b.First())),
          .angle2 = GetAngleBetween(shape, a.Last(), b.Last())};
}

}  // namespace game
