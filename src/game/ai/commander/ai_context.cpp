#include "game/ai/commander/ai_context.h"

#include "game/flow/game_controller.h"

namespace game::ai {

float LevelTime() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->LevelTime : 0;
}

MapData* LevelMap() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->map.get() : nullptr;
}

PlayerEntity* MyPlayer() { return GameController::Instance() ? GameController::MyPlayer() : nullptr; }

}  // namespace game::ai
