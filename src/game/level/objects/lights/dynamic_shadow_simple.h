#pragma once

#include "game/foundation/pools.h"
#include "game/prelude.h"

namespace engine {
class Material;
class MeshFilter;
}  // namespace engine

namespace game {

// Darkness beyond a light's reach: the ring between the polygon that the light sees and a wider circle. The
// level's grid stops no ray, so walls are left to their own shadow meshes.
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
  struct Corner {
    float angle = 0;
    Vec3 pos{};  // local
  };
  // A vertex of the polygon, recycled from frame to frame.
  struct verts {
    float angle = 0;
    Vec3 pos{};  // local
    Vec3 worldPos{};
  };

  void OnCreate() override;
  void OnLateFrame() override;

  void SetLight();
  void AddShadowPoints();
  void AddRayFan();
  void SubdivideWideGaps();
  void RenderLightMesh();

  Ref<MeshFilter> lightMesh;
  std::vector<Corner> corners;
  std::vector<PoolObject<verts>::Handle> allVertices;  // the visible polygon, clockwise
};

}  // namespace game
