#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class Transform;

// Gives its camera a light picture, which lit materials are multiplied by. The picture starts as the ambient
// colour; renderers on the light layers are added to it; those on the shadow layers are painted over them as
// seen from above `eye`, so that upright walls hide the ground behind them; the unshadowed lights come last.
// The camera itself draws none of these layers.
class Lighting final : public Component {
  ENGINE_CLASS(Lighting)

  // The light picture holds this many times white.
  static constexpr float kRange = 2;

  uint32_t AllLayers() const;

  Color ambient{0.4f, 0.42f, 0.55f, 1};
  Ref<Transform> eye;  // none: the camera
  std::vector<std::string> lightLayers;
  std::vector<std::string> shadowLayers;
  std::vector<std::string> unshadowedLightLayers;
};

// A round pool of light that fades towards its rim. Its object belongs on one of the camera's light layers.
class Light final : public Renderer {
  ENGINE_CLASS(Light)

  void Draw(Batch& batch) override;
  std::optional<Bounds> LocalBounds() const override;

  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 5;
};

}  // namespace engine
