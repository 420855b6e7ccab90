#pragma once

#include "game/world/entity/render_object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The view of a visual effect: particles, sprites or both. It ends with its particles, or after its time.
class SkillEffect : public RenderObject {
  ENGINE_CLASS(SkillEffect)

  void OnCreate() override;
  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<ParticleSystem> particle;  // Default: the first at or below it. Those below that one count too.
  bool isTimeLimit = false;
  float time = 0;            // With a time limit; 0 lasts until it is ended.
  float destroyTime = 0.4f;  // How long it takes to die away.
  float minScale = 0;        // 0: no limit.
  float maxScale = 0;
  float randomScale = 0;  // Its size varies by this share either way.
  bool randomRotation = false;
  bool keepRotation = false;       // It does not turn with its parent.
  bool alignToPrevEffect = false;  // For casters that chain effects: it continues the one before.
  bool isBloodStain = false;       // Stains are few, and stay when the level is saved.

  Vec3 initialScale{1};
};

}  // namespace game
