/*
 * Rebuilds a ring of darkness around a light each frame. SetLight gathers the polygon the light
 * can see, from door corners and a fan of rays, sorts it clockwise and fills wide gaps;
 * RenderLightMesh then joins that polygon to an outer circle. The steps share allVertices and
 * depend on their order, since both the gap filling and the triangles take neighbours in the list
 * to be neighbours in angle. Vertex records come from a pool and go back to it once the mesh is
 * built.
 */
#include "game/level/objects/lights/dynamic_shadow_simple.h"

#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/helpers/value_helpers.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/objects/level_access.h"
#include "game/level/objects/map/map_render_controller.h"

namespace game {
namespace {

constexpr float kWidestGap = 30;  // degrees
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTinyProduct = 1e-15f;
// A ray to a door's corner stops this much short, so that the door's own cell does not hide it.
constexpr float kShortOfTheCorner = 0.1f;

}  // namespace

ENGINE_DESCRIBE(DynamicShadowSimple) {
  type.Base<Component>();
  ENGINE_FIELDS(lightMaterial, lightRadius, lightSegments, bigger, shadowRadius);
}

// Orders directions without trigonometry: right is 0, (1, 1) is 0.5, up is 1, left is 2 and (-1,
// -1) is 2.5. The jump from nearly 3 back to -1 lies at straight down. A zero vector gives 0
// instead of dividing by zero.
float DynamicShadowSimple::PseudoAngle(Vec2 direction) {
  const float extent = std::abs(direction.x) + std::abs(direction.y);
  const float rise = extent > 0 ? direction.y / extent : 0;
  return direction.x >= 0 ? rise : 2 - rise;
}

void DynamicShadowSimple::OnCreate() {
  lightMesh = &Object().GetOrAddComponent<MeshFilter>();
  lightMesh->EnsureMesh().name = "Light Mesh";
  Object().GetOrAddComponent<MeshRenderer>().material = lightMaterial;
}

void DynamicShadowSimple::OnLateFrame() {
  SetLight();
  RenderLightMesh();
  // Has to follow RenderLightMesh, which recalculates the bounds and would overwrite the centre.
  ResetBounds();
  CommonFunctions::ClearPoolCollection<verts>(allVertices);
  CommonFunctions::ClearPoolCollection<verts>(outOfReach);
}

void DynamicShadowSimple::SetLight() {
  CommonFunctions::ClearPoolCollection<verts>(allVertices);
  AddShadowPoints();
  AddRayFan();
  SortList(allVertices);
  SubdivideWideGaps();
}

// The returned reference needs an owner even for a point out of reach, so such a record goes to
// outOfReach instead of being dropped. Reach is measured in local space here.
DynamicShadowSimple::verts& DynamicShadowSimple::AddVert(Vec3 point, VertexList& list) {
  PoolObject<verts>::Handle vertex = PoolObject<verts>::PoolNew();
  vertex->worldPos = point;
  vertex->pos = GetTransform().InverseTransformPoint(point);
  vertex->angle = PseudoAngle(Vec2(vertex->pos));
  VertexList& keeper = Length(vertex->pos) <= lightRadius ? list : outOfReach;
  return *keeper.emplace_back(std::move(vertex));
}

// Without a path controller nothing blocks the light, and rays run to their full length.
std::optional<Vec3> DynamicShadowSimple::CastRay(Vec3 direction, float length) const {
  const MapPathController* path = LevelAccess::Path();
  Vec3 hit{};
  if (path && path->Raycast(hit, GetTransform().Position(), direction, length, MapLayer::OutWall1,
                            /*checkCost=*/false, /*checkTrap=*/false))
    return hit;
  return std::nullopt;
}

// A door's corner that a wall hides from the light is no corner of what it sees.
void DynamicShadowSimple::AddShadowPoints() {
  const Vec3 light = GetTransform().Position();
  for (const Ref<IShadowPointsObject>& object : MapRenderController::shadowPointsObjects) {
    if (!object) continue;
    for (const Vec3& point : object->GetShadowPoints()) {
      if (Distance(point, light) > lightRadius) continue;
      // The height difference is dropped so that the ray stays in the level's plane.
      const Vec3 across(point.x - light.x, point.y - light.y, 0);
      if (!CastRay(across, Length(across) - kShortOfTheCorner)) AddVert(point, allVertices);
    }
  }
}

void DynamicShadowSimple::AddRayFan() {
  const Vec3 light = GetTransform().Position();
  for (int i = 0; i < lightSegments; ++i) {
    // Angles are cut to whole degrees: with 7 segments the second ray is at 51, not 51.43. Sine
    // for x and cosine for y make 0 point up and the fan run clockwise.
    const int degrees = TruncateToInt(360.0f / lightSegments * i) % 360;
    const float radians = degrees * kDegToRad;
    const Vec3 direction(std::sin(radians), std::cos(radians), 0);
    PoolObject<verts>::Handle vertex = PoolObject<verts>::PoolNew();
    vertex->angle = PseudoAngle(Vec2(direction));
    const Vec3 end = light + direction * lightRadius;
    vertex->worldPos = CastRay(end - light, lightRadius).value_or(end);
    vertex->pos = GetTransform().InverseTransformPoint(vertex->worldPos);
    allVertices.push_back(std::move(vertex));
  }
}

// Descending pseudo-angle means clockwise. The sort is stable, so at equal angles door corners
// stay ahead of fan rays, in the order they were added.
void DynamicShadowSimple::SortList(VertexList& list) {
  std::ranges::stable_sort(list, std::greater(), [](const PoolObject<verts>::Handle& v) { return v->angle; });
}

void DynamicShadowSimple::SubdivideWideGaps() {
  VertexList sorted = std::exchange(allVertices, {});
  const size_t count = sorted.size();
  // Copied beforehand, because the first handle has been moved away by the time the last vertex
  // needs it to close the circle.
  const Vec3 first = count ? sorted.front()->pos : Vec3{};
  for (size_t j = 0; j < count; ++j) {
    const Vec3 from = sorted[j]->pos;
    const Vec3 to = j + 1 < count ? sorted[j + 1]->pos : first;
    allVertices.push_back(std::move(sorted[j]));
    const float lengths = Length(from) * Length(to);
    // A vertex at the light itself has no direction, and the division below would fail.
    if (lengths < kTinyProduct) continue;
    // Rounding can push the cosine slightly past 1, for which acos gives no number; the clamp
    // prevents that.
    const float gap = std::acos(std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * kRadiansToDegrees;
    if (gap <= kWidestGap) continue;
    // A gap of 45 degrees gives ceil(1.5) = 2 steps of -22.5, negative to follow the clockwise
    // order. Only pos is filled in for the new records, as the mesh reads nothing else.
    const int steps = CeilToInt(gap / kWidestGap);
    const float step = -gap / steps;
    for (int k = 1; k <= steps; ++k) {
      PoolObject<verts>::Handle between = PoolObject<verts>::PoolNew();
      between->pos = CommonFunctions::CrossPos({}, ToVec3(Rotated(Vec2(from), step * k)), from, to);
      allVertices.push_back(std::move(between));
    }
  }
}

// Polygon vertex i becomes mesh vertices 2i on the inner rim and 2i + 1 on the outer one. The
// remainder closes the ring: with 4 vertices the last quad uses 6, 7, 0 and 1. An empty polygon
// skips the loop, and with it the division by count, and leaves an empty mesh.
void DynamicShadowSimple::RenderLightMesh() {
  const int count = static_cast<int>(allVertices.size());
  const float push = bigger > 0 ? bigger : 0;
  std::vector<Vec3> positions;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  for (int i = 0; i < count; ++i) {
    const Vec3 pos = allVertices[i]->pos;
    const Vec3 outwards = Normalized(pos);
    // Runs from 0.1 to just short of 0.9: for 4 vertices 0.1, 0.3, 0.5 and 0.7.
    const float u = 0.8f / count * i + 0.1f;
    positions.insert(positions.end(), {pos + outwards * push, outwards * shadowRadius + outwards * push});
    uv.insert(uv.end(), {{u, 0.5f}, {u, 0}});
    const int ring = 2 * count;
    triangles.insert(triangles.end(), {2 * i, (2 * i + 3) % ring, (2 * i + 2) % ring, 2 * i,
                                       (2 * i + 1) % ring, (2 * i + 3) % ring});
  }
  Mesh& mesh = lightMesh->EnsureMesh();
  mesh.Clear();
  mesh.vertices = std::move(positions);
  mesh.uv = std::move(uv);
  mesh.triangles = std::move(triangles);
  mesh.RecalculateBounds();
  Object().GetOrAddComponent<MeshRenderer>().material = lightMaterial;
}

void DynamicShadowSimple::ResetBounds() { lightMesh->EnsureMesh().bounds.center = {}; }

}  // namespace game
