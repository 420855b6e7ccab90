/*
 * Counts down in scaled or unscaled time and deactivates the object below zero. The time stays
 * spent, so an object switched on again needs a new one.
 */
#include "game/fx/time_hide.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(TimeHide) {
  type.Base<Component>();
  ENGINE_FIELDS(time, ignoreTimeScale);
}

void TimeHide::OnFrame() {
  time -= ignoreTimeScale ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
  if (time < 0) Object().SetActive(false);
}

}  // namespace game
