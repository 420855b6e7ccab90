// Small helpers that the hero's source files share.
#pragma once

#include "game/flow/game_controller.h"
#include "game/prelude.h"

namespace game::hero {

// Attack windows and use histories run on the level's clock; without a run it stands at 0.
inline float LevelTime() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->LevelTime : 0;
}

inline bool IsZero(Vec2 v) { return Dot(v, v) < 1e-10f; }

}  // namespace game::hero
