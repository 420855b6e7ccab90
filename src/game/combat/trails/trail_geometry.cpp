/*
 * Turns recorded weapon frames into rays, and rays into a drawn strip, a hit polygon or the place
 * of a spark. For a fan, FindFanStart limits the turn; BuildFanRays then fits the bounds, may
 * split the sweep at a middle anchor and appends the rays of each stretch. Curved paths take rays
 * from two splines, one through the hilts and one through the tips. Rays lie from oldest to
 * newest, which BuildStrip and BuildRayPolygon rely on. A thrust skips rays and builds its polygon
 * from the frame itself.
 */
#include "game/combat/trails/trail_geometry.h"

namespace game {
namespace {

constexpr float kFullSweep = 359;
constexpr float kSteepestThrust = 80;  // Degrees from straight ahead at which the polygon stops widening.

// The frame whose tip strays furthest from an even spiral between the start and the end, if any does.
std::optional<size_t> FindMiddleAnchor(TrailFrames frames, const FanSettings& settings) {
  const float sweep = GetAngleBetweenPoints(settings.shape, frames[settings.start], frames.back()).angle2;
  const float startRadius = glm::length(frames[settings.start].Tip());
  const float growth = glm::length(frames.back().Tip()) - startRadius;
  std::optional<size_t> anchor;
  float best = 0;
  float turned = 0;
  for (size_t i = settings.start + 1; i < frames.size(); ++i) {
    turned += GetAngleBetweenPoints(settings.shape, frames[i - 1], frames[i]).angle2;
    const float share = turned / sweep;
    const float stray = glm::length(frames[i].Tip()) - (startRadius + growth * Clamp01(share));
    // The weight falls to zero at both ends of the sweep: a stray of 2 halfway counts as 1, while
    // a stray of 4 at a tenth counts as 0.4.
    const float weighted = std::abs(std::min(share, 1 - share) * stray);
    if (weighted > best) {
      best = weighted;
      anchor = i;
    }
    if (!settings.searchWholeSweep) break;
  }
  return anchor == frames.size() - 1 ? std::nullopt : anchor;
}

void MeasureBounds(TrailFrames frames, const FanSettings& settings, SweepBounds& bounds) {
  float minRadius = std::numeric_limits<float>::max();
  float maxRadius = 0;
  for (const SwordTrailFrame& frame : frames) {
    minRadius = std::min(minRadius, glm::length(frame.Last()));
    maxRadius = std::max(maxRadius, glm::length(frame.Last()));
  }
  bounds.Begin(settings.shape, minRadius, maxRadius);
  for (size_t i = settings.start + 1; i < frames.size(); ++i) {
    bounds.CheckBounds(frames[i - 1].Last(), frames[i].Last());
  }
  bounds.FavourForward();
}

// Against a whole sweep that does not turn, a share is without end: the lowest integer, which makes no rays.
int ShareOfSectors(int sectorNum, float part, float whole) {
  // With 30 sectors, 50 of 120 degrees gives 12.5 and so 13, and the other 70 gives 18; rounding
  // up can make the stretches add up to more than sectorNum.
  const float sectors = std::ceil(static_cast<float>(sectorNum) * std::abs(part / whole));
  return std::isinf(sectors) ? kIntMin : CeilToInt(sectors);
}

void AppendFanRays(const SwordTrailFrame& from, const SwordTrailFrame& to, SweepAngles turn, int sectors,
                   SweepBounds& bounds, std::vector<TrailRay>& rays) {
  const float fromBase = glm::length(from.First());
  const float toBase = glm::length(to.First());
  const float fromTip = std::max(glm::length(from.Tip()), fromBase);
  const float toTip = std::max(glm::length(to.Tip()), toBase);
  // The first ray of a later stretch is the last of the one before.
  for (int i = rays.empty() ? 0 : 1; i <= sectors; ++i) {
    const float t = sectors > 0 ? static_cast<float>(i) / static_cast<float>(sectors) : 0;
    const Vec2 baseDirection = Normalized(Rotated(Vec2(from.First()), turn.angle1 * t));
    const Vec2 tipDirection = Normalized(Rotated(from.Last(), turn.angle2 * t));
    const float freeTip = Lerp(fromTip, toTip, t);
    const Vec2 tip = bounds.OutlineAt(tipDirection, freeTip);
    // The hilt is scaled by as much as the outline moves the tip: a tip radius of 4 fitted to 5
    // gives 1.25, so a hilt at 2 goes to 2.5.
    const float stretch = freeTip > 0 ? glm::length(tip) / freeTip : 0;
    rays.push_back({Vec3(baseDirection * Lerp(fromBase, toBase, t) * stretch, 0), Vec3(tip, 0)});
  }
}

// Solves the spline's tridiagonal system by elimination and back substitution.
std::vector<Vec2> GetFirstControlPoints(std::vector<Vec2> rhs) {
  const size_t n = rhs.size();
  std::vector<float> upper(n);
  float diagonal = 2;
  rhs[0] /= diagonal;
  for (size_t i = 1; i < n; ++i) {
    upper[i] = 1 / diagonal;
    // For three segments the diagonal runs 2, 3.5, then about 3.21. The first and last rows carry
    // different end conditions, so n must be at least 2; the caller solves a single segment
    // itself.
    diagonal = (i < n - 1 ? 4 : 3.5f) - upper[i];
    rhs[i] = (rhs[i] - rhs[i - 1]) / diagonal;
  }
  for (size_t i = n - 1; i > 0; --i) rhs[i - 1] -= upper[i] * rhs[i];
  return rhs;
}

class Spline {
 public:
  Spline(TrailFrames frames, Vec3 (SwordTrailFrame::*point)() const) {
    for (const SwordTrailFrame& frame : frames) knots.emplace_back((frame.*point)());
    GetCurveControlPoints(knots, firstControlPoints, secondControlPoints);
  }

  Vec3 At(size_t segment, float t) const {
    const float s = 1 - t;
    return Vec3(s * s * s * knots[segment] + 3 * s * s * t * firstControlPoints[segment] +
                    3 * s * t * t * secondControlPoints[segment] + t * t * t * knots[segment + 1],
                0);
  }

 private:
  std::vector<Vec2> knots;
  std::vector<Vec2> firstControlPoints;
  std::vector<Vec2> secondControlPoints;
};

}  // namespace

size_t FindFanStart(TrailFrames frames, size_t earliest) {
  float turned = 0;
  for (size_t i = frames.size() - 1; i > earliest; --i) {
    // A frame's deltaAngle is the turn into it, so the step that passes the limit is left out:
    // with six frames turning 120 each, the sum reaches 360 at frame 3, and the sweep from there
    // to frame 5 turns 240. Turns in opposite directions cancel.
    turned += frames[i].deltaAngle;
    if (std::abs(turned) > kFullSweep) return i;
  }
  return earliest;
}

void BuildFanRays(TrailFrames frames, const FanSettings& settings, SweepBounds& bounds,
                  std::vector<TrailRay>& rays) {
  rays.clear();
  // AppendFanRays asks these bounds for the place of each tip, so they are fitted before the first
  // stretch.
  MeasureBounds(frames, settings, bounds);
  const float sweep = GetAngleBetweenPoints(settings.shape, frames[settings.start], frames.back()).angle1;
  const auto append = [&](const SwordTrailFrame& from, const SwordTrailFrame& to) {
    const SweepAngles turn = GetAngleBetweenPoints(settings.shape, from, to);
    AppendFanRays(from, to, turn, ShareOfSectors(settings.sectorNum, turn.angle1, sweep), bounds, rays);
  };
  const std::optional<size_t> middle = FindMiddleAnchor(frames, settings);
  if (middle) append(frames[settings.start], frames[*middle]);
  append(frames[middle.value_or(settings.start)], frames.back());
}

void BuildStraightRays(const SwordTrailFrame& from, const SwordTrailFrame& to, int sectorNum,
                       std::vector<TrailRay>& rays) {
  rays.clear();
  for (int i = 0; i <= sectorNum; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(std::max(sectorNum, 1));
    rays.push_back({glm::mix(from.First(), to.First(), t), glm::mix(from.Tip(), to.Tip(), t)});
  }
}

void GetCurveControlPoints(std::span<const Vec2> knots, std::vector<Vec2>& firstControlPoints,
                           std::vector<Vec2>& secondControlPoints) {
  const size_t n = knots.size() - 1;
  secondControlPoints.clear();
  if (n == 1) {
    const Vec2 first = (2.0f * knots[0] + knots[1]) / 3.0f;
    firstControlPoints = {first};
    secondControlPoints = {2.0f * first - knots[0]};
    return;
  }
  std::vector<Vec2> rhs(n);
  // For knots at 0, 1 and 2 the right side is 2 and 5, which solves to first points 1/3 and 4/3.
  // The second points then come out as 2/3 and 5/3, the even thirds of a straight line.
  rhs[0] = knots[0] + 2.0f * knots[1];
  for (size_t i = 1; i < n - 1; ++i) rhs[i] = 4.0f * knots[i] + 2.0f * knots[i + 1];
  rhs[n - 1] = (8.0f * knots[n - 1] + knots[n]) / 2.0f;

  firstControlPoints = GetFirstControlPoints(std::move(rhs));
  // Mirrors the next segment's first control point in the shared knot, so that the curve passes
  // through it without a kink.
  for (size_t i = 1; i < n; ++i) secondControlPoints.push_back(2.0f * knots[i] - firstControlPoints[i]);
  secondControlPoints.push_back((knots[n] + firstControlPoints[n - 1]) / 2.0f);
}

std::vector<size_t> BuildCurveRays(TrailFrames frames, int sectorNum, std::vector<TrailRay>& rays) {
  rays.clear();
  const Spline bases(frames, &SwordTrailFrame::First);
  const Spline tips(frames, &SwordTrailFrame::Tip);
  const auto stepAfter = [&](size_t i) { return glm::distance(frames[i].Last(), frames[i + 1].Last()); };
  float path = 0;
  for (size_t i = 0; i + 1 < frames.size(); ++i) path += stepAfter(i);

  std::vector<size_t> frameRays;
  for (size_t i = 0; i < frames.size(); ++i) {
    frameRays.push_back(rays.size());
    rays.push_back({frames[i].First(), frames[i].Tip()});
    // A quarter of the path with 40 sectors gives 10, so nine rays go between this frame's own and
    // the next. The loop leaves out both ends because each frame adds its own ray.
    const int sectors = i + 1 < frames.size() ? ShareOfSectors(sectorNum, stepAfter(i), path) : 0;
    for (int j = 1; j < sectors; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(sectors);
      rays.push_back({bases.At(i, t), tips.At(i, t)});
    }
  }
  return frameRays;
}

void BuildStrip(std::span<const TrailRay> rays, const StripSettings& settings, Mesh& mesh) {
  mesh.Clear();
  // With fewer than two steps no vertex would reach the tip.
  const int across = std::max(settings.subSectorNum, 2);
  const int strips = static_cast<int>(rays.size()) - 1;
  for (int r = 0; r <= strips; ++r) {
    const float age = strips > 0 ? 1 - static_cast<float>(r) / static_cast<float>(strips) : 1;
    for (int i = 0; i <= across; ++i) {
      const float v = static_cast<float>(i) / static_cast<float>(across);
      // With four steps the blend goes 0, 0.5, 1, 0.5, 0.
      mesh.vertices.push_back(Lerp(rays[r].base, rays[r].tip, 1 - std::abs(2 * v - 1)) + settings.offset);
      mesh.uv.emplace_back(age * settings.uScale, v);
    }
  }
  AddStripCells(mesh, 0, strips, across, settings.flipWinding);
  mesh.RecalculateBounds();
}

void AddStripCells(Mesh& mesh, int first, int rows, int columns, bool flipWinding) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // A row holds columns + 1 vertices. With two columns and `first` at 0, row 1 starts at 3 and
      // the row after it at 6, so the first cell is 3, 4, 7 and 3, 7, 6.
      const int a = first + row * (columns + 1) + column;
      const int c = a + columns + 1;
      mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, c + 1, a, c + 1, c});
      if (flipWinding) std::reverse(mesh.triangles.end() - 6, mesh.triangles.end());
    }
  }
}

std::vector<Vec2> BuildRayPolygon(std::span<const TrailRay> rays, int pointCount, float tipScale,
                                  Vec2 offset) {
  const int samples = std::min(pointCount / 2, static_cast<int>(rays.size()));
  std::vector<Vec2> polygon;
  for (int i = 0; i < samples - 1; ++i) {
    // Eleven rays and ten points give 5 samples and a step of 2.5; halves round to even by
    // default, so rays 0, 2, 5 and 8 are taken. The last ray is added after the loop, and a single
    // sample never gets to this division.
    const double step = static_cast<double>(rays.size() - 1) / (samples - 1);
    polygon.push_back(tipScale * Vec2(rays[static_cast<size_t>(std::nearbyint(step * i))].tip) + offset);
  }
  polygon.insert(polygon.end(), {Vec2(rays.back().tip) + offset, Vec2(rays.back().base) + offset, Vec2(0),
                                 Vec2(rays.front().base) + offset});
  return polygon;
}

size_t PickSparkRay(RandomGenerator& random, size_t firstPoint, size_t rayCount) {
  // With five rays and `firstPoint` 3, points 3 to 7 can be drawn: one stands for ray 1, two each
  // for rays 2 and 3. Ray 4 is left out, having no band after it.
  const int point = random.Range(static_cast<int>(firstPoint), static_cast<int>(2 * rayCount) - 2);
  return static_cast<size_t>(point) / 2;
}

Vec3 ThrustDirection(const SwordTrailFrame& frame) {
  return Normalized(frame.points[0] - (frame.points[1] + frame.points[2]) / 2.0f);
}

std::array<Vec2, 5> BuildThrustPolygon(const SwordTrailFrame& frame) {
  const float steepest = std::tan(glm::radians(kSteepestThrust));
  const float lean = std::tan(glm::radians(BearingOf(Vec2(ThrustDirection(frame)))));
  const auto footOf = [&](Vec3 corner) {
    // The clamp keeps a nearly level thrust from throwing the foot far away: for a corner at
    // height 1 it moves at most about 5.67 sideways.
    return Vec2(corner.x + corner.y * std::clamp(lean, -steepest, steepest), 0);
  };
  const std::vector<Vec3>& p = frame.points;
  return {Vec2(p[0]), Vec2(p[1]), footOf(p[1]), footOf(p[2]), Vec2(p[2])};
}

}  // namespace game
