#pragma once

#include "engine/render/mesh.h"
#include "game/prelude.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

// A slash drawn in one go between markers placed by hand. Unlike a recorded trail it hits nothing.
class SwordTrail final : public Component {
  ENGINE_CLASS(SwordTrail)

  void Show();
  void Hide();

  // Builds the mesh: about the centre marker when there is one, else about the crossing of the two blades.
  void Gen();
  void GenNew();

  Vec3 GetTrailCenterPos() const { return TrailCenter; }
  Quat GetTrailDirection() const { return TrailDirection; }

  void OnCreate() override;
  void OnStart() override { OnLateFrame(); }
  void OnLateFrame() override;

  AssetRef<Material> material;
  // The hilt and the tip at the start, the same at the end, and optionally a middle tip and a centre.
  std::vector<Ref<Transform>> points;
  Ref<ParticleSystem> particle;  // Its mesh particles draw the slash in place of the renderer.
  float fill = 1;
  Ref<MeshFilter> meshFilter;  // both found on creation
  Ref<MeshRenderer> meshRenderer;
  Vec3 center{0};  // the fan's centre, in the world
  bool IsShowing = false;

 private:
  enum Marker { kStartInner, kStartOuter, kEndInner, kEndOuter, kMiddle, kCenter };
  struct Blade {
    Vec2 inner;
    Vec2 outer;
  };

  Vec2 At(Marker marker) const;
  bool HasOwnPlace(Marker marker) const;
  bool HasMiddle() const;
  void GenFan();
  // `partFill` of none draws nothing of the part.
  // From the blade (a1 hilt, a2 tip) to the blade (b1, b2), about the centre marker and in its space.
  void GenPart(const Transform& centre, int sectorNum, Mesh& mesh, Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2,
               float u1, float u2, float partFill) const;
  void Present(Mesh mesh);
  void GenParticle();

  Vec3 TrailCenter{0};
  Quat TrailDirection{1, 0, 0, 0};
};

}  // namespace game
