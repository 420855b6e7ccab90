#include "game/level/objects/lights/dynamic_shadow_simple.h"

#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/helpers/value_helpers.h"
#include "game/level/objects/map/map_render_controller.h"

namespace game {
namespace {

constexpr float kWidestGap = 30;  // degrees

}  // namespace

ENGINE_DESCRIBE(DynamicShadowSimple) {
  type.Base<Component>();
  ENGINE_FIELDS(lightMaterial, lightRadius, lightSegments, bigger, shadowRadius);
}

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
  CommonFunctions::ClearPoolCollection<verts>(allVertices);
}

void DynamicShadowSimple::SetLight() {
  corners.clear();
  AddShadowPoints();
  AddRayFan();
  std::ranges::stable_sort(corners, std::greater(), &Corner::angle);
  SubdivideWideGaps();
}

void DynamicShadowSimple::AddShadowPoints() {
  for (const Ref<IShadowPointsObject>& object : MapRenderController::shadowPointsObjects) {
    if (!object) continue;
    for (const Vec3& point : object->GetShadowPoints()) {
      const Vec3 local = GetTransform().InverseTransformPoint(point);
      if (Distance(point, GetTransform().Position()) > lightRadius || Length(local) > lightRadius) continue;
      corners.push_back({PseudoAngle(local), local});
    }
  }
}

void DynamicShadowSimple::AddRayFan() {
  for (int i = 0; i < lightSegments; ++i) {
    const int degrees = TruncateToInt(360.0f / lightSegments * i) % 360;
    const Vec2 direction = Rotated({0, 1}, -degrees);
    const Vec3 end = GetTransform().Position() + ToVec3(direction * lightRadius);
    corners.push_back({PseudoAngle(direction), GetTransform().InverseTransformPoint(end)});
  }
}

void DynamicShadowSimple::SubdivideWideGaps() {
  const auto add = [this](float angle, Vec3 pos) {
    PoolObject<verts>::Handle vertex = PoolObject<verts>::PoolNew();
    *vertex = {.angle = angle, .pos = pos, .worldPos = GetTransform().TransformPoint(pos)};
    allVertices.push_back(std::move(vertex));
  };
  CommonFunctions::ClearPoolCollection<verts>(allVertices);
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec3 from = corners[i].pos;
    const Vec3 to = corners[(i + 1) % corners.size()].pos;
    add(corners[i].angle, from);
    const float gap = Angle(from, to);
    if (gap <= kWidestGap) continue;
    const int steps = CeilToInt(gap / kWidestGap);
    for (int step = 1; step <= steps; ++step) {
      const Vec3 between =
          CommonFunctions::CrossPos({}, ToVec3(Rotated(from, -gap / steps * step)), from, to);
      add(PseudoAngle(Vec2(between)), between);
    }
  }
}

void DynamicShadowSimple::RenderLightMesh() {
  Mesh& mesh = lightMesh->EnsureMesh();
  mesh.Clear();
  const int count = static_cast<int>(allVertices.size());
  const float push = std::max(bigger, 0.0f);
  for (int i = 0; i < count; ++i) {
    const Vec3 pos = allVertices[i]->pos;
    const Vec3 outwards = Normalized(pos);
    const float u = 0.8f / count * i + 0.1f;
    const int inner = 2 * i;
    const int nextInner = 2 * ((i + 1) % count);
    mesh.vertices.insert(mesh.vertices.end(), {pos + outwards * push, outwards * (shadowRadius + push)});
    mesh.uv.insert(mesh.uv.end(), {{u, 0.5f}, {u, 0}});
    mesh.triangles.insert(mesh.triangles.end(),
                          {inner, nextInner + 1, nextInner, inner, inner + 1, nextInner + 1});
  }
  mesh.RecalculateBounds();
  mesh.bounds.center = {};
}

}  // namespace game
