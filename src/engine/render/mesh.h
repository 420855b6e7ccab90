#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Triangles in local space, written freely and read anew each time they are drawn. The lists beside
// `vertices` are either empty or as long as it; a triangle with an index out of range is skipped.
struct Mesh {
  void Clear();
  void RecalculateBounds();
  int VertexCount() const { return static_cast<int>(vertices.size()); }

  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<Color> colors;
  // A fill for each vertex, in place of _FillColor and _FillPhase: (red, green) and (blue, phase).
  std::vector<Vec2> uv1;
  std::vector<Vec2> uv2;
  std::vector<int> triangles;
  Bounds bounds;  // for callers; drawing does not rely on it
};

}  // namespace engine
