/*
 * Reads the level clock afresh from the current run on each call.
 */
#include "game/player/entity/hero_clock.h"

#include "game/foundation/run_context.h"

namespace game::hero {

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

}  // namespace game::hero
