/*
 * Emits one particle per shot, then has a routine wait out the flight, emit the impact and report
 * the arrival. Only the particles need a mounted view; the routine starts regardless, so the skill
 * hears of a landing that nobody sees. Each Emit also restarts the idle time after which the
 * effect counts as played out.
 */
#include "game/fx/manual_emit_particle.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

engine::Particle* EmitInWorld(ParticleSystem* system, Vec3 point) {
  return system ? system->EmitAt(system->GetTransform().InverseTransformPoint(point)) : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(ManualEmitParticle) {
  type.Base<SkillEffect>();
  ENGINE_FIELDS(shot, impact, impactCount, startOffset, flightTime, idleTime);
}

ENGINE_DESCRIBE(ManualEmitParticleEntity) { type.Base<SkillEffectEntity>(); }

std::unique_ptr<RenderEntity> ManualEmitParticle::CreateEntity() {
  return std::make_unique<ManualEmitParticleEntity>();
}

void ManualEmitParticleEntity::Emit(Vec2 point, std::function<void()> onArrival) {
  const auto& view = static_cast<const ManualEmitParticle&>(View());
  lastEmitTime = Clock::Time();
  if (engine::Particle* shot =
          IsMounted() ? EmitInWorld(view.shot, ToVec3(point) + view.startOffset) : nullptr) {
    // The floor of one fixed step keeps the division below from meeting zero.
    shot->lifetime = std::max(view.flightTime, Clock::FixedStep());
    // Covers the offset in exactly one lifetime: from (0, 4, -4) in 0.25 seconds the velocity is
    // (0, -16, 16).
    shot->velocity = -view.startOffset / shot->lifetime;
  }
  StartRoutine(Land(point, std::move(onArrival)));
}

Routine ManualEmitParticleEntity::Land(Vec2 point, std::function<void()> onArrival) {
  co_await Seconds(static_cast<const ManualEmitParticle&>(View()).flightTime);
  // Fetched after the wait rather than before it; without a view the impact is skipped, but the
  // callback still runs.
  const auto* view = static_cast<const ManualEmitParticle*>(OwnView());
  for (int i = 0; view && i < view->impactCount; ++i) EmitInWorld(view->impact, ToVec3(point));
  if (onArrival) onArrival();
}

bool ManualEmitParticleEntity::HasPlayedOut() const {
  return Clock::Time() - lastEmitTime > static_cast<const ManualEmitParticle&>(View()).idleTime;
}

}  // namespace game
