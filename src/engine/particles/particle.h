#pragma once

#include "engine/core/maths.h"

namespace engine {

// One live particle, in its system's space or, for a system that says so, in the world's.
struct Particle {
  // From 0 at birth to 1 at death.
  float Progress() const { return age / lifetime; }

  Vec3 position{0};
  Vec3 velocity{0};
  Color color{1, 1, 1, 1};
  float size = 1;
  float rotation = 0;  // degrees
  float spin = 0;
  float age = 0;
  float lifetime = 1;
};

}  // namespace engine
