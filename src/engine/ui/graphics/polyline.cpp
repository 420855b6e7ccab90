#include "engine/ui/graphics/polyline.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/painter.h"

namespace engine {

ENGINE_DESCRIBE(Polyline) {
  type.Base<Graphic>();
  ENGINE_FIELDS(points, width);
}

void Polyline::Paint(Painter& painter) {
  // Each segment is solid along its middle and fades out to both sides, which smooths its edges.
  constexpr int kIndices[] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
  const Color solid = painter.color;
  const Color clear = solid.WithAlpha(0);
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = ToVec3(points[i - 1]);
    const Vec3 b = ToVec3(points[i]);
    const Vec3 side =
        ToVec3(Perpendicular(Normalized(points[i] - points[i - 1])) * std::max(width, painter.pixel));
    const Vertex vertices[] = {{a - side, {}, clear}, {a, {}, solid}, {a + side, {}, clear},
                               {b - side, {}, clear}, {b, {}, solid}, {b + side, {}, clear}};
    painter.batch.AddTriangles(nullptr, vertices, kIndices);
  }
}

}  // namespace engine
