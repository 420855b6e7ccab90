// The floors below the run ask it through its context: the level's controller while it lives, and nobody once
// it has gone, so that a rule asked between levels answers as it would with no level in play.
#include "game/foundation/run_context.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_control.h"
#include "game/support/bare_level.h"
#include "support/engine_test.h"

namespace game {
namespace {

class RunContextTest : public engine::EngineTest {};

TEST_F(RunContextTest, TheLiveControllerAnswersAndNoneDoesOnceItHasGone) {
  EXPECT_EQ(RunContext::Current(), nullptr);

  auto& root = engine::SceneObject::Create("Level");
  auto& level = root.AddComponent<ClockLevel>();
  level.map = std::make_shared<MapData>();
  level.LevelTime = 12.5f;
  level.CurrentPhase = GameController::Phase::GameBeforePlayerMove;
  Step(1);

  RunContext* run = RunContext::Current();
  ASSERT_EQ(run, static_cast<RunContext*>(&level));
  EXPECT_EQ(run->Map(), level.map.get());
  EXPECT_FLOAT_EQ(run->LevelClock(), level.LevelTime);
  EXPECT_TRUE(run->InGamePhase());
  EXPECT_FALSE(run->InGamePhaseAfterPlayerMoved());
  EXPECT_FALSE(run->BeforeGamePhase());
  EXPECT_EQ(run->Hero(), nullptr) << "a level without its characters has no hero to give";

  engine::Destroy(&root);
  Step(1);
  EXPECT_EQ(RunContext::Current(), nullptr);
}

// What the floors below tell the controller reaches the live one, and its own state answers them.
TEST_F(RunContextTest, TheLiveControllerIsToldAndNoneIsOnceItHasGone) {
  EXPECT_EQ(RunControl::Current(), nullptr);

  auto& root = engine::SceneObject::Create("Level");
  auto& level = root.AddComponent<ClockLevel>();
  level.IsNoBoss = true;
  Step(1);

  RunControl* control = RunControl::Current();
  ASSERT_EQ(control, static_cast<RunControl*>(&level));
  EXPECT_TRUE(control->NoBoss());
  auto map = std::make_shared<MapData>();
  control->AdoptMap(map);
  EXPECT_EQ(level.map, map);
  EXPECT_EQ(control->LoadedData(), nullptr) << "a level that is not restored has no save to read";
  EXPECT_TRUE(control->CurrentHeroes().empty());

  engine::Destroy(&root);
  Step(1);
  EXPECT_EQ(RunControl::Current(), nullptr);
}

}  // namespace
}  // namespace game
