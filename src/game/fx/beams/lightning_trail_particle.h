#pragma once

#include "game/prelude.h"

namespace game {

// A jagged bolt that runs from one point to another and then fades. It draws with the LineRenderers at and
// below its object.
class LightningTrailParticle final : public Component {
  ENGINE_CLASS(LightningTrailParticle)

  // Calling it again while the bolt shows only moves its ends, and keeps it from fading.
  void Init(Vec2 from, Vec2 to);

  void OnFrame() override;
  void OnDisable() override;

  std::function<void()> OnLightningEnd;  // Called once, when the bolt arrives.
  float travelTime = 0.1f;
  float fadeTime = 0.25f;
  float segmentLength = 0.45f;
  float jitter = 0.22f;
  bool unscaledTime = false;

 private:
  void Redraw();

  Vec2 start{0};
  Vec2 end{0};
  std::optional<float> age;
};

}  // namespace game
