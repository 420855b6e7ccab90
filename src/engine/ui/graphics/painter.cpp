/*
 * Turns quads, sliced sprites and styled boxes into triangles for the batch. The shapes all pass
 * through Triangles, which trims them to the two half planes once Keep has been called, so Keep
 * has to come before the shapes it should cut. A box is first built in a BoxMesh: Begin sets the
 * shape, a run of Outline calls adds nested rings, and Fill closes the innermost one. Soft edges
 * come from rings whose alpha drops to zero, not from a texture.
 */
#include "engine/ui/graphics/painter.h"

#include "engine/ui/graphics/image.h"

namespace engine {
namespace {

constexpr int kMaxCornerSegments = 16;
constexpr int kQuadIndices[] = {0, 1, 2, 0, 2, 3};

// A triangle, with room for what two cuts add.
struct Polygon {
  // Cutting a convex shape with a line adds at most one corner, so a triangle cut twice has no
  // more than five.
  std::array<Vertex, 5> corners;
  size_t count = 0;
};

// Walks round the edges, keeping the corners on the inner side and adding a point wherever an edge
// crosses the line. The normal need not have unit length, since only signs and ratios of depths
// count. A zero normal makes every depth 0, which counts as inside.
Polygon Cut(const Polygon& whole, const Painter::HalfPlane& plane) {
  const auto depth = [&](const Vertex& vertex) {
    return Dot(Vec2(vertex.position) - plane.point, plane.normal);
  };
  Polygon part;
  const auto add = [&](const Vertex& vertex) {
    if (part.count < part.corners.size()) part.corners[part.count++] = vertex;
  };
  for (size_t i = 0; i < whole.count; ++i) {
    const Vertex& a = whole.corners[i];
    const Vertex& b = whole.corners[(i + 1) % whole.count];
    if (depth(a) >= 0) add(a);
    if ((depth(a) >= 0) == (depth(b) >= 0)) continue;
    // The two depths have different signs here, so the divisor is not zero. Depths of 3 and -1 put
    // the crossing at 3/4 of the edge.
    const float t = depth(a) / (depth(a) - depth(b));
    add({Lerp(a.position, b.position, t), Lerp(a.uv, b.uv, t), Lerp(a.color, b.color, t)});
  }
  return part;
}

// Builds a box as nested outlines of the same shape, joined by bands of triangles.
class BoxMesh {
 public:
  // Keeps a pointer to the style, which must live until the last Outline. The vectors are cleared
  // but hold on to their storage.
  void Begin(const BoxStyle& boxStyle, const Bounds& boxArea, float pixel) {
    style = &boxStyle;
    area = boxArea;
    radius = Clamp(style->radius, 0, std::min(area.extents.x, area.extents.y));
    // Larger corners get more segments, but only by the square root: a radius of 16 pixels gets 5
    // and one of 64 gets 10. A bevel is a single segment.
    segments = style->bevel ? 1 : Clamp(CeilToInt(std::sqrt(radius / pixel) * 1.2f), 1, kMaxCornerSegments);
    vertices.clear();
    indices.clear();
  }

  // An outline `offset` outside the edge, joined to the one before unless it `starts` a layer.
  void Outline(float offset, Color color, bool starts, bool shaded = false) {
    constexpr float kBevelGrowth = 0.586f;  // keeps a band equally wide along a straight-cut corner
    // An inner outline deeper than the box collapses to its centre line or point instead of
    // turning inside out.
    const Vec2 extents = glm::max(area.extents + offset, Vec2(0));
    // Round corners stay concentric: radius 10 at offset -2 becomes 8. A bevel's factor is 2 - √2,
    // because the corner itself moves out by √2 times the offset while the cut should move by just
    // the offset. Square corners stay square.
    const float grown = radius > 0 ? radius + offset * (style->bevel ? kBevelGrowth : 1) : 0;
    const float corner = Clamp(grown, 0, std::min(extents.x, extents.y));
    const int first = static_cast<int>(vertices.size());
    for (int quarter = 0; quarter < 4; ++quarter) {
      const Vec2 side(quarter == 0 || quarter == 3 ? 1 : -1, quarter < 2 ? 1 : -1);
      // Both ends of the arc are included even when the corner has no size and the points
      // coincide. So each outline of a box has the same number of vertices, which the joining
      // below relies on.
      for (int i = 0; i <= segments; ++i) {
        const float angle =
            90 * (static_cast<float>(quarter) + static_cast<float>(i) / static_cast<float>(segments));
        const Vec2 point = area.center + side * (extents - corner) + DirectionOf(angle) * corner;
        vertices.push_back({ToVec3(point), {}, shaded ? color * Shade(point) : color});
      }
    }
    if (starts) return;
    for (int i = 0; i < Count(); ++i) {
      const int a = first + i;
      // Subtracting Count() gives the matching vertex of the previous outline. With 8 vertices to
      // an outline, vertex 15 joins 8, 0 and 7, which closes the ring.
      const int b = first + (i + 1) % Count();
      indices.insert(indices.end(), {a, b, b - Count(), a, b - Count(), a - Count()});
    }
  }

  // Fills the inside of the last outline.
  void Fill() {
    const int first = static_cast<int>(vertices.size()) - Count();
    // A fan from one vertex is enough because the outline is convex.
    for (int i = 1; i + 1 < Count(); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
  }

  std::vector<Vertex> vertices;
  std::vector<int> indices;

 private:
  int Count() const { return 4 * (segments + 1); }
  Color Shade(Vec2 point) const {
    // Runs from 0 at the top, or left, where white leaves the colour unchanged, to 1 at the
    // opposite edge.
    const float t = style->sideways ? InverseLerp(area.Min().x, area.Max().x, point.x)
                                    : InverseLerp(area.Max().y, area.Min().y, point.y);
    return Lerp(Color::White(), style->shade, t);
  }

  const BoxStyle* style = nullptr;
  Bounds area;
  float radius = 0;
  int segments = 1;
};

}  // namespace

// Replaces an earlier pair and stays in force for the rest of this painter's life.
void Painter::Keep(HalfPlane first, HalfPlane second) { kept = {first, second}; }

void Painter::Triangles(const Texture* texture, std::span<const Vertex> vertices,
                        std::span<const int> indices) {
  if (!kept) return batch.AddTriangles(texture, vertices, indices);
  constexpr int kFan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Polygon whole{{vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]}, 3};
    const Polygon part = Cut(Cut(whole, (*kept)[0]), (*kept)[1]);
    if (part.count < 3) continue;
    // The fan serves 3 to 5 corners by using only its beginning: 4 corners take 6 indices.
    batch.AddTriangles(texture, {part.corners.data(), part.count}, {kFan, 3 * (part.count - 2)});
  }
}

void Painter::Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
  const Vertex corners[] = {{{min.x, min.y, 0}, uvMin, color},
                            {{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color},
                            {{max.x, max.y, 0}, uvMax, color},
                            {{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color}};
  Triangles(texture, corners, kQuadIndices);
}

void Painter::Sliced(const Sprite& sprite, const Bounds& area, float borderScale) {
  const Vec2 low(sprite.border.x, sprite.border.y);
  const Vec2 high(sprite.border.z, sprite.border.w);
  // Shrinks the borders on an axis too short for them: borders of 10 and 10 pixels in a width of
  // 10 are scaled by 0.5 and meet in the middle. The lower bound of 1 avoids dividing by zero
  // without a border.
  const Vec2 scale = glm::min(Vec2(borderScale), area.Size() / glm::max(low + high, Vec2(1)));
  const Vec2 points[] = {area.Min(), area.Min() + low * scale, area.Max() - high * scale, area.Max()};
  const Vec2 uvs[] = {sprite.uvMin, sprite.Uv(low / sprite.pixelSize),
                      sprite.Uv(1.f - high / sprite.pixelSize), sprite.uvMax};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Vec2 min(points[x].x, points[y].y);
      const Vec2 max(points[x + 1].x, points[y + 1].y);
      // Drops cells without area, such as the middle when the borders meet, and the centre of a
      // hollow sprite.
      if (min.x >= max.x || min.y >= max.y || (sprite.hollow && x == 1 && y == 1)) continue;
      Quad(&sprite.GetTexture(), min, max, {uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y});
    }
  }
}

void Painter::Box(const BoxStyle& style, const Bounds& area) {
  // Shared by all painters to reuse its storage, so one box has to be finished before the next
  // begins.
  static BoxMesh mesh;
  mesh.Begin(style, area, pixel);
  // An edge fades over one pixel, from half a pixel inside to half a pixel outside.
  const float soft = pixel / 2;
  const Color trim = style.hollow ? color : Color::White().WithAlpha(color.a);
  if (style.glow > 0) {
    const Color haze = style.glowColor * trim;
    // The glow starts just inside the edge, so no gap shows under the body's soft rim. It falls
    // quickly at first: with width 10 and alpha 0.5 it is down to 0.175 at 3.5 and reaches 0 at
    // 10. Glow, body and border are added in this order so that each covers the one before.
    mesh.Outline(-soft, haze, /*starts=*/true);
    mesh.Outline(style.glow * 0.35f, haze.WithAlpha(haze.a * 0.35f), false);
    mesh.Outline(style.glow, haze.WithAlpha(0), false);
  }
  if (!style.hollow) {
    mesh.Outline(soft, color.WithAlpha(0), /*starts=*/true, /*shaded=*/true);
    mesh.Outline(-soft, color, false, /*shaded=*/true);
    mesh.Fill();
  }
  if (style.border > 0) {
    const Color line = style.borderColor * trim;
    const float width = std::max(style.border, pixel);
    mesh.Outline(soft, line.WithAlpha(0), /*starts=*/true);
    mesh.Outline(-soft, line, false);
    // With a width of 4 and a pixel of 1 the outlines lie at 0.5, -0.5, -3.5 and -4.5: solid
    // between the middle two and fading at both ends.
    mesh.Outline(soft - width, line, false);
    mesh.Outline(-soft - width, line.WithAlpha(0), false);
  }
  Triangles(nullptr, mesh.vertices, mesh.indices);
}

}  // namespace engine
