#include "game/level/level_play.h"

#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/devtools/debug_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/ui/panels/ui_controller.h"

namespace game {

void LevelPlay::SetUp() {
  EngineTest::SetUp();
  Scenes::Load("menu");
  ASSERT_TRUE(
      StepUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }, 20));
}

const LevelGeneratorNew* LevelPlay::Generate(int levelId, int seed) {
  DebugSettings::Instance().useStationaryRandom = true;
  DebugSettings::Instance().staionaryRandomSeed = seed;
  Game::Session().SetPlayer(0, {1, 2});
  Game::Session().InitSessionWithId(levelId);
  const GameController* previous = GameController::Instance();
  Game::GoToMainGameScene();
  const auto ready = [previous] {
    const GameController* controller = GameController::Instance();
    return controller && controller != previous && controller->IsGameReady;
  };
  if (!StepUntil(ready, 60)) return nullptr;
  return GameController::Instance()->levelGen.Get();
}

std::vector<int> LevelPlay::NormalLevels() {
  std::vector<int> ids;
  for (const LevelMetaSetting* level : DataManager::Instance().GetLevelMetaList(GameMode::Classic))
    if (!level->isBoss) ids.push_back(level->id);
  return ids;
}

}  // namespace game
