#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// The area that a set of closed paths winds around, cut into horizontal slabs. Any input is welcome: paths
// may overlap, cross themselves, or hold points that are not numbers.
class Region {
 public:
  // Counter-clockwise from the bottom left; the bottom or the top may have no length.
  using Trapezoid = std::array<Vec2, 4>;

  explicit Region(std::span<const std::vector<Vec2>> paths);

  // Closed outlines with the area on their left.
  const std::vector<std::vector<Vec2>>& Outlines() const { return outlines; }
  const std::vector<Trapezoid>& Trapezoids() const { return trapezoids; }

  // Counter-clockwise triangles that meet edge to edge and share their vertices.
  void Triangulate(std::vector<Vec2>& vertices, std::vector<int>& triangles) const;

 private:
  void CutIntoSlabs();

  std::vector<std::vector<Vec2>> outlines;
  std::vector<Trapezoid> trapezoids;
};

}  // namespace engine
