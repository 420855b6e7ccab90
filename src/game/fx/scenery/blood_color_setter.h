#pragma once

#include <optional>
#include <vector>

#include "game/prelude.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Gives a blood splash's particles the developer's two splash colours while they are asked for, and their
// own colours again once they are not; a splash comes back from the pool as it was left.
class BloodColorSetter final : public Component {
  ENGINE_CLASS(BloodColorSetter)

 public:
  // For a splash that has just been made. Joins the splash the first time the colours are asked for.
  static void Apply(SceneObject& splash);

 private:
  struct Original {
    Ref<engine::ParticleSystem> particles;
    Color color;
    std::optional<Color> otherColor;
  };

  std::vector<Original> originals;
};

}  // namespace game
