#pragma once

#include <optional>

#include "game/foundation/pools.h"
#include "game/prelude.h"

namespace engine {
class Material;
class MeshFilter;
}  // namespace engine

namespace game {

// Darkness beyond a light's reach: the ring between the polygon that the light sees and a wider circle. What
// the light sees is found by rays over the level's grid, out to the doors' corners and round in a fan.
class DynamicShadowSimple final : public Component {
  ENGINE_CLASS(DynamicShadowSimple)

  // Grows with a direction's counter-clockwise angle, from -1 straight down to nearly 3.
  static float PseudoAngle(Vec2 direction);

  AssetRef<Material> lightMaterial;
  float lightRadius = 20;
  int lightSegments = 8;  // rays
  float bigger = 0;       // pushes both rims outwards
  float shadowRadius = 30;

 private:
  // A vertex of the polygon, recycled from frame to frame.
  struct verts {
    float angle = 0;  // pseudo-angle about the light
    Vec3 pos{};       // local
    Vec3 worldPos{};
  };
  using VertexList = std::vector<PoolObject<verts>::Handle>;

  void OnCreate() override;
  void OnLateFrame() override;

  void SetLight();
  // A record for the point, kept in the list only when it lies within the light's reach.
  verts& AddVert(Vec3 point, VertexList& list);
  void AddShadowPoints();
  void AddRayFan();
  static void SortList(VertexList& list);
  void SubdivideWideGaps();
  void RenderLightMesh();
  void ResetBounds();
  // Where a ray over the grid's walls from the light stops, if it meets one.
  std::optional<Vec3> CastRay(Vec3 direction, float length) const;

  Ref<MeshFilter> lightMesh;
  VertexList allVertices;  // the visible polygon, clockwise
  VertexList outOfReach;   // records made for points beyond the light's reach, given back with the rest
};

}  // namespace game
