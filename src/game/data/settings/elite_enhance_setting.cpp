/*
 * Stores both values together, unclamped, replacing whatever was set before.
 */
#include "game/data/settings/elite_enhance_setting.h"

namespace game {

void EliteEnhanceSetting::SetValues(float newStrength, float newSpecialPower) {
  strength = newStrength;
  specialPower = newSpecialPower;
}

}  // namespace game
