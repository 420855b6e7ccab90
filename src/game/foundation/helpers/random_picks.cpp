#include "game/foundation/helpers/random_picks.h"

namespace game::CommonFunctions {

int detail::ScaleWeight(int weight, float factor) {
  const int scaled = TruncateToInt(factor * static_cast<float>(weight));
  if (scaled < 0) LogInfo("mult weight < 0   {} * {} => {}", weight, factor, scaled);
  return scaled;
}

float RandomColorChannel(float min, float max) {
  if (min < max) return Random::Range(min, max);
  if (min == max) return min;
  const float value = Random::Range(min, max + 1);
  return value > 1 ? value - 1 : value;
}

}  // namespace game::CommonFunctions
