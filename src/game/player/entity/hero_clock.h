// Small helpers that the hero's source files share.
#pragma once

#include "game/prelude.h"

namespace game::hero {

// Attack windows and use histories run on the level's clock; without a run it stands at 0.
float LevelTime();

inline bool IsZero(Vec2 v) { return Dot(v, v) < 1e-10f; }

}  // namespace game::hero
