#include "engine/physics/detail/region.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <polyclipping/clipper.hpp>

namespace engine {
namespace {

// Clipper works on integers. Tile corners must land on the same one whichever tile they were computed from.
constexpr double kStepsPerUnit = 1000;
constexpr float kFarthest = 1e5f;

bool IsUsable(Vec2 point) { return std::abs(point.x) < kFarthest && std::abs(point.y) < kFarthest; }

ClipperLib::Paths ToIntegers(std::span<const std::vector<Vec2>> paths) {
  ClipperLib::Paths result;
  for (const auto& path : paths) {
    ClipperLib::Path& points = result.emplace_back();
    for (Vec2 point : path) {
      if (!IsUsable(point)) continue;
      points.emplace_back(std::llround(point.x * kStepsPerUnit), std::llround(point.y * kStepsPerUnit));
    }
  }
  return result;
}

struct Side {
  Vec2 low;
  Vec2 high;

  // Exact at both ends, so that neighbouring slabs agree on their shared corners.
  float XAt(float y) const {
    if (y == high.y) return high.x;
    return low.x + (high.x - low.x) * ((y - low.y) / (high.y - low.y));
  }
};

}  // namespace

Region::Region(std::span<const std::vector<Vec2>> paths) {
  ClipperLib::Paths merged;
  ClipperLib::SimplifyPolygons(ToIntegers(paths), merged, ClipperLib::pftNonZero);
  ClipperLib::CleanPolygons(merged);
  for (const auto& path : merged) {
    if (path.size() < 3) continue;
    auto& outline = outlines.emplace_back();
    for (const auto& point : path) outline.emplace_back(point.X / kStepsPerUnit, point.Y / kStepsPerUnit);
  }
  CutIntoSlabs();
}

void Region::CutIntoSlabs() {
  std::vector<Side> sides;
  std::vector<float> levels;
  for (const auto& outline : outlines) {
    Vec2 from = outline.back();
    for (Vec2 to : outline) {
      levels.push_back(to.y);
      if (from.y != to.y) sides.push_back(from.y < to.y ? Side{from, to} : Side{to, from});
      from = to;
    }
  }
  std::ranges::sort(levels);
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

  std::vector<Vec2> crossings;  // x at the bottom and at the top of the slab
  for (size_t level = 1; level < levels.size(); ++level) {
    const float bottom = levels[level - 1];
    const float top = levels[level];
    crossings.clear();
    for (const Side& side : sides) {
      if (side.low.y <= bottom && side.high.y >= top) crossings.emplace_back(side.XAt(bottom), side.XAt(top));
    }
    std::ranges::stable_sort(crossings, {}, [](Vec2 x) { return x[0] + x[1]; });
    for (size_t i = 1; i < crossings.size(); i += 2) {
      const Vec2 left = crossings[i - 1];
      const Vec2 right = glm::max(crossings[i], left);
      if (left == right) continue;
      trapezoids.push_back({{{left[0], bottom}, {right[0], bottom}, {right[1], top}, {left[1], top}}});
    }
  }
}

void Region::Triangulate(std::vector<Vec2>& vertices, std::vector<int>& triangles) const {
  vertices.clear();
  triangles.clear();
  std::map<std::pair<float, float>, int>
      indexAt;  // by y and then x: a slab's border reads from left to right
  for (const Trapezoid& trapezoid : trapezoids) {
    for (Vec2 corner : trapezoid) {
      if (indexAt.try_emplace({corner.y, corner.x}, std::ssize(vertices)).second) vertices.push_back(corner);
    }
  }
  const auto find = [&](Vec2 corner) { return indexAt.find({corner.y, corner.x}); };
  for (const Trapezoid& trapezoid : trapezoids) {
    // Two fans that take in the neighbours' corners too, or edges would end in the middle of others.
    const auto bottomRight = find(trapezoid[1]);
    const auto topRight = find(trapezoid[2]);
    const auto topLeft = find(trapezoid[3]);
    for (auto at = find(trapezoid[0]); at != bottomRight; ++at) {
      triangles.insert(triangles.end(), {at->second, std::next(at)->second, topLeft->second});
    }
    for (auto at = topLeft; at != topRight; ++at) {
      triangles.insert(triangles.end(), {bottomRight->second, std::next(at)->second, at->second});
    }
  }
}

}  // namespace engine
