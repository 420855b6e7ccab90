#include "game/player/entity/hero_clock.h"

#include "game/flow/game_controller.h"

namespace game::hero {

float LevelTime() {
  const GameController* controller = GameController::Instance();
  return controller ? controller->LevelTime : 0;
}

}  // namespace game::hero
