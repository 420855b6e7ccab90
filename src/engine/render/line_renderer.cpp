/*
 * Turns a list of points into a flat ribbon of triangles, mitred at its corners, and adds it to a
 * batch in world space. Width, colour and texture coordinate follow the distance travelled along
 * the line, not the index of the point. The colour is the blend from start to end multiplied by
 * the optional gradient, both when drawing and when the combined gradient is asked for.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kLongestMitre = 2;  // in half widths
constexpr float kShortestSegment = 1e-5f;

// Unit normal to the left of the direction, in the xy plane only. A segment too short to have a
// direction gives zero, which Mitre takes as no segment.
Vec2 LeftOf(Vec3 from, Vec3 to) {
  const Vec2 along(to - from);
  const float length = glm::length(along);
  return length > kShortestSegment ? Vec2(-along.y, along.x) / length : Vec2(0);
}

// From a point to the ribbon's left edge, in half widths, given the normals of the segments that meet there.
Vec2 Mitre(Vec2 before, Vec2 after) {
  // At an open end or beside a repeated point only one normal is left, and the sum is that one.
  if (before == Vec2(0) || after == Vec2(0)) return before + after;
  const float length = glm::length(before + after);
  // The line doubles back on itself, so the normals cancel and have no middle direction.
  if (length < kShortestSegment) return after;
  // The summed normals are shorter the sharper the turn. At a right angle the length is about
  // 1.41, so the edge lies 1.41 half widths out; past a turn of 120 degrees the cap holds it at 2.
  return (before + after) / length * std::min(2 / length, kLongestMitre);
}

}  // namespace

ENGINE_DESCRIBE(LineRenderer) {
  type.Base<Renderer>();
  type.Field("positions", &LineRenderer::positions);
  type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  type.Field("loop", &LineRenderer::loop);
  type.Field("startWidth", &LineRenderer::startWidth);
  type.Field("endWidth", &LineRenderer::endWidth);
  type.Field("widthMultiplier", &LineRenderer::widthMultiplier);
  type.Field("startColor", &LineRenderer::startColor);
  type.Field("endColor", &LineRenderer::endColor);
  type.Field("colorGradient", &LineRenderer::colorGradient);
  type.Field("textureMode", &LineRenderer::textureMode);
  type.Field("picture", &LineRenderer::picture);
}

Gradient LineRenderer::ColorGradient() const {
  std::vector<float> times{0, 1};
  if (colorGradient) {
    for (const Gradient::Key& key : colorGradient->keys) times.push_back(key.time);
  }
  std::ranges::sort(times);
  const auto [from, to] = std::ranges::unique(times);
  times.erase(from, to);
  Gradient gradient;
  for (float time : times) {
    Color color = Lerp(startColor, endColor, time);
    if (colorGradient) color = color * colorGradient->Evaluate(time);
    gradient.keys.push_back({time, color});
  }
  return gradient;
}

void LineRenderer::SetColorGradient(Gradient gradient) {
  colorGradient = std::move(gradient);
  // Draw multiplies the gradient by these two, so white leaves its colours as given.
  startColor = endColor = Color::White();
}

void LineRenderer::Draw(Batch& batch) {
  if (positions.size() < 2) return;
  // Kept between calls to reuse its memory, and shared by all line renderers, so draws must not
  // overlap.
  static std::vector<Vec3> points;
  points = positions;
  if (!useWorldSpace) {
    for (Vec3& point : points) point = GetTransform().TransformPoint(point);
  }
  if (loop) points.push_back(points.front());
  const size_t last = points.size() - 1;
  float length = 0;
  for (size_t i = 0; i < last; ++i) length += glm::distance(points[i], points[i + 1]);
  // Written as a negation so that a NaN length also returns; t divides by it below.
  if (!(length > kShortestSegment)) return;

  static Mesh ribbon;
  ribbon.Clear();
  float travelled = 0;
  for (size_t i = 0; i <= last; ++i) {
    if (i > 0) travelled += glm::distance(points[i - 1], points[i]);
    const float t = travelled / length;
    // In a loop the last point repeats the first, so the neighbours skip the copy: with three
    // positions, last is 3, point 0 looks back to point 2, and point 3 looks ahead to point 1.
    const Vec2 before = i > 0 || loop ? LeftOf(points[i > 0 ? i - 1 : last - 1], points[i]) : Vec2(0);
    const Vec2 after = i < last || loop ? LeftOf(points[i], points[i < last ? i + 1 : 1]) : Vec2(0);
    const Vec3 toEdge(Mitre(before, after) * (Lerp(startWidth, endWidth, t) * widthMultiplier / 2), 0);
    const float u = textureMode == LineTextureMode::Tile ? travelled : t;
    Color color = Lerp(startColor, endColor, t);
    if (colorGradient) color = color * colorGradient->Evaluate(t);
    ribbon.vertices.insert(ribbon.vertices.end(), {points[i] - toEdge, points[i] + toEdge});
    ribbon.uv.insert(ribbon.uv.end(), {{u, 0}, {u, 1}});
    ribbon.colors.insert(ribbon.colors.end(), {color, color});
    const int first = static_cast<int>(i) * 2;
    if (i < last) {
      ribbon.triangles.insert(ribbon.triangles.end(),
                              {first, first + 2, first + 1, first + 1, first + 2, first + 3});
    }
  }
  // The points are in world space by now, so no earlier transform may apply to them.
  batch.ResetTransform();
  batch.AddMesh(ribbon, picture.Get());
}

}  // namespace engine
