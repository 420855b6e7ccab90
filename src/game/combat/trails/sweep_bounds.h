#pragma once

#include "game/foundation/types/trail_types.h"
#include "game/prelude.h"

namespace game {

// Fits four quarter ellipses around the path of a blade's tip, so that a slash drawn from a few jerky
// frames has a smooth edge. It measures how far the tip reaches up, right, down and left of the pivot.
class SweepBounds {
 public:
  // Both tables run clockwise; quarter q lies between directions q and q + 1.
  static constexpr std::array<Vec2, 4> boundDirection = {Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
  static constexpr std::array<Vec2, 4> quarterSign = {Vec2(1, 1), Vec2(1, -1), Vec2(-1, -1), Vec2(-1, 1)};

  // Points on the vertical axis count as quarter 0.
  static int GetQuarterIndex(Vec2 p);

  // Starts a measurement of a Clockwise or Counterclockwise sweep whose tip stays between the two radii.
  void Begin(SwordTrailShape sweep, float minRadius, float maxRadius);

  // Grows the bounds by the tip's step from p0 to p1. Answers whether the fitted ellipse grew one.
  bool CheckBounds(Vec2 p0, Vec2 p1);

  // Makes the reach ahead the longest of the four.
  void FavourForward();

  // The point of the outline in the given unit direction. Bounds not yet measured are filled in from their
  // neighbour, or else from `fallbackRadius`.
  Vec2 OutlineAt(Vec2 direction, float fallbackRadius);

  std::array<float, 4> bounds{};  // 0 until measured.

 private:
  struct Crossing {
    Vec2 reference;
    int direction = -1;
  };

  bool IsClockwise() const { return shape == SwordTrailShape::Clockwise; }
  int Step() const { return IsClockwise() ? 1 : -1; }
  int EntryOf(int quarter) const;
  float Clamped(int direction, float radius) const;
  Crossing CrossAxes(Vec2 p0, Vec2 p1);
  bool UpdateBounds(Vec2 p, float squash, int fixedBoundIndex, int firstQuarter);

  SwordTrailShape shape = SwordTrailShape::Clockwise;
  std::array<float, 8> boundsClamp{};  // The least and the most of each bound.
  std::array<bool, 4> boundsClampChecked{};
  std::array<Vec2, 4> boundNearest{};  // The tip seen nearest to each direction; kept between measurements.
};

}  // namespace game
