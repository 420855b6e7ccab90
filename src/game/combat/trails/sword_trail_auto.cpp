/*
 * Gathers the components that a weapon trail's entity works with and answers for its particles.
 * OnCreate has to run first: it fills the list of particle systems and, through RecordLifetimes,
 * notes their authored lifetimes, which FitParticlesTo later scales to the length of a swing.
 * HasLiveParticles reads that same list, so the entity can tell when the last particle is gone.
 * CreateEntity pairs the view with the entity that records the blade and builds the shapes.
 */
#include "game/combat/trails/sword_trail_auto.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/attack_area.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/foundation/collection_extension.h"

namespace game {

ENGINE_DESCRIBE(SwordTrailAuto) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(isStab, renderType, sectorNum, subSectorNum, fadeOutTime, damageType, particle,
                particleToEmitC, particleToEmitCC, particleToShowC, particleToShowCC, lineRenderer);
}

std::unique_ptr<RenderEntity> SwordTrailAuto::CreateEntity() {
  return std::make_unique<SwordTrailAutoEntity>();
}

void SwordTrailAuto::OnCreate() {
  RenderObject::OnCreate();
  meshFilter = GetComponent<MeshFilter>();
  meshRenderer = GetComponent<MeshRenderer>();
  if (particle) {
    RecordLifetimes();
    particle->Object().SetActive(false);
    allParticles.push_back(particle);
  }
  std::ranges::copy(particleToEmitC, std::back_inserter(allParticles));
  std::ranges::copy(particleToEmitCC, std::back_inserter(allParticles));

  Object().SetLayer(Layers::IndexOf("NoPhysics"));
  polygonCol = &Object().GetOrAddComponent<PolygonCollider>();
  polygonCol->isTrigger = true;
  attackArea = &Object().GetOrAddComponent<AttackArea>();
}

// Only systems with one fixed lifetime are timed to the swing; those with a range keep it.
void SwordTrailAuto::RecordLifetimes() {
  for (ParticleSystem* system : particle->GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true)) {
    const SceneObject* object = &system->Object();
    // Children switched off in the template count only if a show list can switch them on; others
    // would distort the longest lifetime.
    const bool canShow = particle == system || object->ActiveSelf() ||
                         CommonFunctions::ArrayContains(particleToShowC, object) ||
                         CommonFunctions::ArrayContains(particleToShowCC, object);
    if (!canShow || system->lifetime.x != system->lifetime.y) continue;
    particlesOriginTime.emplace_back(system, system->lifetime.x);
    particleMaxOriginTime = std::max(particleMaxOriginTime, system->lifetime.x);
  }
}

void SwordTrailAuto::FitParticlesTo(float seconds) {
  if (particleMaxOriginTime <= 0) return;
  // Scales from the authored value, so repeated calls do not compound: lifetimes of 0.5 and 0.2
  // fitted to 1 second become 1 and 0.4.
  for (const auto& [system, authored] : particlesOriginTime)
    system->lifetime = Vec2(seconds / particleMaxOriginTime * authored);
}

bool SwordTrailAuto::HasLiveParticles() const {
  return std::ranges::any_of(allParticles, [](const ParticleSystem* system) {
    return system && system->Object().IsActive() && system->IsAlive();
  });
}

}  // namespace game
