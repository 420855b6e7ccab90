#include "game/level/level_play.h"

#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_entry.h"
#include "game/ui/panels/ui_controller.h"

namespace game {

void LevelPlay::SetUp() {
  EngineTest::SetUp();
  Scenes::Load("menu");
  ASSERT_TRUE(
      StepUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }, 20));
}

const LevelGeneratorNew* LevelPlay::Generate(int levelId, int seed) {
  if (!EnterLevel(levelId, seed)) return nullptr;
  return GameController::Instance()->levelGen.Get();
}

std::vector<int> LevelPlay::NormalLevels() {
  std::vector<int> ids;
  for (const LevelMetaSetting* level : DataManager::Instance().GetLevelMetaList(GameMode::Classic))
    if (!level->isBoss) ids.push_back(level->id);
  return ids;
}

}  // namespace game
