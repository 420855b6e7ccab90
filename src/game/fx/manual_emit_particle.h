#pragma once

#include "game/fx/skill_effect.h"
#include "game/fx/skill_effect_entity.h"

namespace game {

// The view of a barrage whose shots are single particles, which is far cheaper than as many bullets.
class ManualEmitParticle final : public SkillEffect {
  ENGINE_CLASS(ManualEmitParticle)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<ParticleSystem> shot;    // Both simulate in world space.
  Ref<ParticleSystem> impact;  // Optional.
  int impactCount = 6;
  Vec3 startOffset{0, 4, -4};  // Where a shot starts, from where it lands.
  float flightTime = 0.25f;
  float idleTime = 3;  // It ends when nothing has been emitted for this long.
};

// Rains particles on the points that a skill names, and tells the skill when each one lands.
class ManualEmitParticleEntity final : public SkillEffectEntity {
  ENGINE_CLASS(ManualEmitParticleEntity)

  void Emit(Vec2 point, std::function<void()> onArrival = {});

 private:
  bool HasPlayedOut() const override;
  Routine Land(Vec2 point, std::function<void()> onArrival);

  float lastEmitTime = Clock::Time();
};

}  // namespace game
