#pragma once

#include "engine/core/maths.h"

namespace engine {

// The mouse or a finger in this frame.
struct PointerSample {
  int id = 0;
  Vec2 position{0};
  Vec2 wheel{0};
  bool wentDown = false;
  bool isHeld = false;
};

// Good until the next call.
std::span<const PointerSample> SamplePointers();

}  // namespace engine
