#pragma once

#include "game/combat/bearing.h"
#include "game/foundation/types/trail_types.h"
#include "game/prelude.h"

namespace game {

// Where a weapon was at one moment of its sweep, in the space of the skeleton's pivot. The points run
// from the hilt to the tip, and there is always at least one.
struct SwordTrailFrame {
  // On a curved sweep the hilt is moved onto the line from the pivot to the tip, keeping the blade's length.
  SwordTrailFrame(std::vector<Vec3> points, float time, bool isCurve);

  Vec3 First() const { return points.front(); }
  Vec3 Tip() const { return points.back(); }
  Vec2 Last() const { return Vec2(points.back()); }

  void ConvertToWorldSpace(const Transform& root);

  // Multiplies distances from the pivot by `range`, and angles from its up direction by `fan`.
  void Scale(float range, float fan);

  std::vector<Vec3> points;
  float time = 0;        // Seconds since the trail started.
  float deltaAngle = 0;  // Degrees that the tip turned since the frame before, on curved sweeps.
};

// The angle from a to b the way a curved sweep turns: at most 0 clockwise, at least 0 counter-clockwise.
// Other shapes get the plain signed angle.
float GetAngleBetween(SwordTrailShape shape, Vec2 a, Vec2 b);

// How far the hilt (angle1) and the tip (angle2) turned between two frames.
struct SweepAngles {
  float angle1 = 0;
  float angle2 = 0;
};
SweepAngles GetAngleBetweenPoints(SwordTrailShape shape, const SwordTrailFrame& a, const SwordTrailFrame& b);

}  // namespace game
