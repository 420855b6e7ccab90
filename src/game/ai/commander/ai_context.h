#pragma once

#include "game/ai/core/global_enemy_controller.h"
#include "game/flow/game_controller.h"

// What every part of the commander asks of the level it plays in. Outside a dungeon there is no controller:
// time stands still and nobody limits the crowd.
namespace game::ai {

inline float LevelTime() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->LevelTime : 0;
}

inline GlobalEnemyController* Crowd() { return GlobalEnemyController::Instance(); }

inline MapData* LevelMap() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->map.get() : nullptr;
}

}  // namespace game::ai
