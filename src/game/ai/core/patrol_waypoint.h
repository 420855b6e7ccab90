#pragma once

#include "game/prelude.h"

namespace game {

// A point of a patrol route placed in a level, with how long a walker may pause there. Nothing in the game
// walks such routes yet; the settings are kept for the levels that carry them.
class PatrolWaypoint final : public Component {
  ENGINE_CLASS(PatrolWaypoint)

 public:
  float StopProbability = 0.5f;
  float StopDuration = 3;           // seconds
  float StopDurationVariation = 2;  // seconds either way
};

}  // namespace game
