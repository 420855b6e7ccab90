/*
 * Computes each easing curve in closed form; t at or above 1 returns exactly 1 before any formula,
 * so rounding cannot miss the goal.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Eased(Ease ease, float t) {
  constexpr float kOvershoot = 1.70158f;  // Ten per cent past the goal.
  if (t >= 1) return 1;
  const float rest = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - rest * rest;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * rest * rest;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - rest * rest * rest;
    case Ease::InOutSine: return (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
    // At t = 0.5 this is 1 - 0.25 * (1.35 - 1.70), about 1.09, already past the goal.
    case Ease::OutBack: return 1 - rest * rest * ((kOvershoot + 1) * rest - kOvershoot);
  }
  return t;
}

}  // namespace engine
