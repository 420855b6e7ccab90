#include "game/ai/commander/ai_context.h"

#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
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

AiSettingPtr DefaultAiSetting(AIState state) {
  if (!DataManager::IsLoaded()) return nullptr;
  const auto& defaults = DataManager::Instance().aiSetting;
  const auto found = defaults.find(state);
  return found != defaults.end() ? found->second : nullptr;
}

StateTimeOuts TimeOuts() {
  const GameConst* loaded = DataManager::IsLoaded() ? DataManager::Instance().gameConst : nullptr;
  if (!loaded) return {};
  return {loaded->AIStateTimeOutNormal, loaded->AIStateTimeOutLoopExtra, loaded->AIStateTimeOutMax};
}

}  // namespace game::ai
