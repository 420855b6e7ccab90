#pragma once

#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "game/combat/trails/sweep_bounds.h"
#include "game/combat/trails/trail_frame.h"

// The shapes of weapon trails. Each generator turns recorded frames into rays, one for each position of
// the blade; the drawn strip and the hit polygon are both made from the rays.

namespace game {

struct TrailRay {
  Vec3 base;
  Vec3 tip;
};

using TrailFrames = std::span<const SwordTrailFrame>;

// The newest frame, no earlier than `earliest`, from which the sweep makes at most about one full turn.
size_t FindFanStart(TrailFrames frames, size_t earliest);

struct FanSettings {
  SwordTrailShape shape = SwordTrailShape::Clockwise;
  size_t start = 0;
  int sectorNum = 30;
  bool searchWholeSweep = false;  // For the middle anchor; otherwise only the second frame may be it.
};

// Rays that turn about the pivot from the start frame to the last, with their tips on the fitted outline.
void BuildFanRays(TrailFrames frames, const FanSettings& settings, SweepBounds& bounds,
                  std::vector<TrailRay>& rays);

// sectorNum + 1 rays that slide straight from one frame to the other.
void BuildStraightRays(const SwordTrailFrame& from, const SwordTrailFrame& to, int sectorNum,
                       std::vector<TrailRay>& rays);

// Rays along smooth curves through the hilts and the tips of two or more frames, spaced by the tip's
// path. Answers the index of each frame's own ray.
std::vector<size_t> BuildCurveRays(TrailFrames frames, int sectorNum, std::vector<TrailRay>& rays);

// The Bezier control points of the natural cubic spline through two or more knots, one of each for every
// segment between two knots.
void GetCurveControlPoints(std::span<const Vec2> knots, std::vector<Vec2>& firstControlPoints,
                           std::vector<Vec2>& secondControlPoints);

struct StripSettings {
  int subSectorNum = 10;  // even
  float uScale = 1;
  Vec3 offset{0};
  bool flipWinding = false;
};

// A sheet folded along the tips: across each ray it runs from the hilt out to the tip and back, while V goes
// from 0 to 1. U runs from `uScale` at the oldest ray to 0 at the newest.
void BuildStrip(std::span<const TrailRay> rays, const StripSettings& settings, Mesh& mesh);

// Two triangles for each cell of a sheet whose vertices lie row by row from `first`.
void AddStripCells(Mesh& mesh, int first, int rows, int columns, bool flipWinding);

// The hit outline: along sampled tips, then back through the newest hilt, the origin and the oldest hilt.
std::vector<Vec2> BuildRayPolygon(std::span<const TrailRay> rays, int pointCount, float tipScale,
                                  Vec2 offset);

// The ray whose band a spark lands in. The rays' points are counted two to a ray, hilt then tip; one is
// drawn from `firstPoint` up to, not including, the last ray's hilt, and a tip stands for its own ray's hilt.
// So a draw that starts on a tip gives that first ray half the chance of the rest.
size_t PickSparkRay(RandomGenerator& random, size_t firstPoint, size_t rayCount);

// The unit direction of a thrust whose frame holds its point and then the two corners behind it.
Vec3 ThrustDirection(const SwordTrailFrame& frame);

// The thrust's triangle, drawn back along its direction to the pivot's x axis.
std::array<Vec2, 5> BuildThrustPolygon(const SwordTrailFrame& frame);

}  // namespace game
