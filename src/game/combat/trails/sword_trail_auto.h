#pragma once

#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/trail_types.h"
#include "game/world/entity/render_object.h"

namespace engine {
class LineRenderer;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class PolygonCollider;
}  // namespace engine

namespace game {

class AttackArea;

// The view of a weapon trail: a mesh, a line or particles, and a polygon that hits. The polygon lies on a
// layer that meets no other, so only the trail's own overlap test uses it.
class SwordTrailAuto final : public RenderObject {
  ENGINE_CLASS(SwordTrailAuto)

  bool IsStabOrPunch() const {
    return renderType == SwordTrailRenderType::Stab || renderType == SwordTrailRenderType::Punch;
  }
  // Stretches the particles' lives so that the longest lasts that long.
  void FitParticlesTo(float seconds);
  bool HasLiveParticles() const;

  void OnCreate() override;
  std::unique_ptr<RenderEntity> CreateEntity() override;

  bool isStab = false;
  SwordTrailRenderType renderType = SwordTrailRenderType::None;
  int sectorNum = 30;     // along the sweep
  int subSectorNum = 9;   // across it; rounded up to an even number
  float fadeOutTime = 0;  // 0 waits for the particles.
  DamageType damageType = DamageType::None;
  Ref<ParticleSystem> particle;  // On a sweep, its mesh particles draw the trail.
  // Spark emitters, and parts shown, for clockwise and counter-clockwise sweeps.
  std::vector<Ref<ParticleSystem>> particleToEmitC;
  std::vector<Ref<ParticleSystem>> particleToEmitCC;
  std::vector<Ref<SceneObject>> particleToShowC;
  std::vector<Ref<SceneObject>> particleToShowCC;
  Ref<LineRenderer> lineRenderer;

  // Found or added on creation.
  Ref<MeshFilter> meshFilter;
  Ref<MeshRenderer> meshRenderer;
  Ref<AttackArea> attackArea;
  Ref<PolygonCollider> polygonCol;

 private:
  void RecordLifetimes();

  std::vector<Ref<ParticleSystem>> allParticles;
  std::vector<std::pair<Ref<ParticleSystem>, float>> particlesOriginTime;
  float particleMaxOriginTime = 0;
};

}  // namespace game
