/*
 * Measures a slash step by step and gives back a smooth outline. Begin must come first, since it
 * sets the limits that later radii are clamped to. CheckBounds then takes the tip's steps: it
 * measures the axes that a step crosses, fits an ellipse through two tip points and raises the
 * bounds ahead in the sweep to match. OutlineAt reads the four bounds as quarter ellipses and
 * fills in those still at zero.
 */
#include "game/combat/trails/sweep_bounds.h"

#include "game/combat/trails/trail_frame.h"

namespace game {
namespace {

constexpr float kLeastStep = 0.05f;
constexpr float kLeastSideShare = 0.8f;  // Of the shortest reach.
constexpr float kMostAheadShare = 1.2f;  // Of the longest reach.

// The mask also wraps backward steps: -1 becomes 3, where a remainder would stay -1.
int Wrapped(int index) { return index & 3; }
bool IsNone(Vec2 point) { return glm::dot(point, point) < 1e-10f; }

}  // namespace

int SweepBounds::GetQuarterIndex(Vec2 p) {
  // On the vertical axis the sign of x is 0, which matches no entry and so falls to quarter 0. A y
  // of 0 counts as upper, so (-1, 0) is in quarter 3.
  const Vec2 sign(glm::sign(p.x), p.y >= 0 ? 1 : -1);
  const auto found = std::ranges::find(quarterSign, sign);
  return found == quarterSign.end() ? 0 : static_cast<int>(found - quarterSign.begin());
}

void SweepBounds::Begin(SwordTrailShape sweep, float minRadius, float maxRadius) {
  shape = sweep;
  bounds = {};
  boundsClampChecked = {};
  for (int q = 0; q < 4; ++q) {
    const bool sideways = boundDirection[q].y == 0;
    // For radii 1 and 2 the side bounds may run from 0.8 to 2, and those up and down from 2 to
    // 2.4.
    boundsClamp[2 * q] = sideways ? kLeastSideShare * minRadius : maxRadius;
    boundsClamp[2 * q + 1] = sideways ? maxRadius : kMostAheadShare * maxRadius;
  }
}

// The direction through which the sweep enters a quarter.
int SweepBounds::EntryOf(int quarter) const { return Wrapped(IsClockwise() ? quarter : quarter + 1); }

float SweepBounds::Clamped(int direction, float radius) const {
  return std::min(std::max(radius, boundsClamp[2 * direction]), boundsClamp[2 * direction + 1]);
}

bool SweepBounds::CheckBounds(Vec2 p0, Vec2 p1) {
  // Too short a step gives differences too small to fit an ellipse from.
  if (glm::distance(p0, p1) < kLeastStep) return false;
  const int firstQuarter = GetQuarterIndex(p0);
  const int lastQuarter = GetQuarterIndex(p1);
  int direction = EntryOf(firstQuarter);
  if (IsNone(boundNearest[direction])) boundNearest[direction] = p0;
  const Crossing crossing = firstQuarter == lastQuarter ? Crossing{p0} : CrossAxes(p0, p1);

  // An upright ellipse is fixed by two points: the new tip, and the first earlier one that gives a real one.
  do {
    const Vec2 other = IsNone(boundNearest[direction]) ? crossing.reference : boundNearest[direction];
    // Setting (x * squash)^2 + y^2 equal for both points gives this. For (0, 2) and (1, 0) it is
    // 4, so the squash is 2.
    const float squashSquared = (p1.y * p1.y - other.y * other.y) / (other.x * other.x - p1.x * p1.x);
    // Fails when one point lies farther out on both axes, or when both have the same x; the next
    // direction's point is then tried.
    if (squashSquared >= 0 && std::isfinite(squashSquared)) {
      return UpdateBounds(p1, std::sqrt(squashSquared), crossing.direction, firstQuarter);
    }
    direction = Wrapped(direction + Step());
  } while (direction != lastQuarter);
  return false;
}

// Takes the radius at each axis that the step passes, interpolated by angle.
SweepBounds::Crossing SweepBounds::CrossAxes(Vec2 p0, Vec2 p1) {
  const int lastQuarter = GetQuarterIndex(p1);
  Vec2 from = Normalized(p0);
  float fromRadius = glm::length(p0);
  int quarter = GetQuarterIndex(p0);
  while (true) {
    // Steps before it tests for the end, so the two points must lie in different quarters, or it
    // would go round all four axes.
    quarter = Wrapped(quarter + Step());
    const int i = EntryOf(quarter);
    const float before = GetAngleBetween(shape, from, boundDirection[i]);
    const float after = GetAngleBetween(shape, boundDirection[i], Normalized(p1));
    if (std::abs(after) < std::abs(before)) {
      boundNearest[i] = p1;
    } else if (IsNone(boundNearest[i])) {
      boundNearest[i] = p0;
    }

    // Each radius is weighted by the other's angle. From radius 1, 30 degrees before the axis, to
    // 2, 60 degrees after it, the result is 1.33.
    const float radius = (glm::length(p1) * before + fromRadius * after) / (before + after);
    // A bound already measured moves only halfway, which softens a single jerky frame: 2 and a new
    // 3 give 2.5.
    if (radius > bounds[i]) bounds[i] = bounds[i] <= 0 ? radius : (radius + bounds[i]) / 2;
    from = boundDirection[i];
    fromRadius = bounds[i];
    // Clamped once in a measurement, and after fromRadius was taken, so the next axis is
    // interpolated from the unclamped radius.
    if (!std::exchange(boundsClampChecked[i], true)) bounds[i] = Clamped(i, bounds[i]);
    if (quarter == lastQuarter) return {bounds[i] * boundDirection[i], i};
  }
}

// Grows the bounds on the way to p to the ellipse (x * squash)^2 + y^2 = r^2 through it.
bool SweepBounds::UpdateBounds(Vec2 p, float squash, int fixedBoundIndex, int firstQuarter) {
  const float radius = std::hypot(p.y, p.x * squash);
  // An axis just crossed has been measured already, so growth starts at the one after it.
  // Clockwise from quarter 0 to 1, axis 1 was crossed and only axis 2 is left.
  int first = fixedBoundIndex < 0 ? EntryOf(firstQuarter) : Wrapped(fixedBoundIndex + Step());
  int last = Wrapped(EntryOf(GetQuarterIndex(p)) + Step());
  if (shape != SwordTrailShape::Clockwise && shape != SwordTrailShape::Counterclockwise) {
    // Only a slash one way or the other sweeps round the pivot; make do with the reach ahead.
    LogError("error Shape {}", EnumName(shape));
    first = last = 0;
  }
  bool grew = false;
  for (int i = first;; i = Wrapped(i + Step())) {
    // One component of an axis direction is zero, so this is radius / squash to the sides and
    // radius up or down.
    const float reach = std::abs(radius / squash * boundDirection[i].x + radius * boundDirection[i].y);
    if (reach > bounds[i]) {
      bounds[i] = Clamped(i, reach);
      grew = true;
    }
    if (i == last) return grew;
  }
}

void SweepBounds::FavourForward() { bounds[0] = std::ranges::max(bounds); }

Vec2 SweepBounds::OutlineAt(Vec2 direction, float fallbackRadius) {
  const int q = GetQuarterIndex(direction);
  const int next = Wrapped(q + 1);
  // The filled-in values are stored, so later calls, and the quarters beside this one, use them
  // too.
  if (bounds[q] == 0) bounds[q] = bounds[next] == 0 ? fallbackRadius : bounds[next];
  if (bounds[next] == 0) bounds[next] = bounds[q];
  if (bounds[q] == 0) return Vec2(0);

  // Scales the quarter to a unit circle. With bounds 2 up and 1 right, direction (0.6, 0.8)
  // becomes 0.4 and 0.6, of length 0.72, and the outline lies at 1.39.
  const Vec2 onUnitCircle(glm::dot(direction, boundDirection[q]) / bounds[q],
                          glm::dot(direction, boundDirection[next]) / bounds[next]);
  const float length = glm::length(onUnitCircle);
  return length > 0 ? direction / length : boundDirection[q] * bounds[q];
}

}  // namespace game
