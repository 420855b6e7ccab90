// A new level is built in a fixed order of stages, each group of them with a frame to itself, so that the
// loading screen keeps moving.
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"

namespace game {
namespace {

using LevelStages = LevelPlay;

TEST_F(LevelStages, EachGroupOfStagesReportsInItsOwnFrame) {
  DebugSettings::Instance().useStationaryRandom = true;
  DebugSettings::Instance().staionaryRandomSeed = 3;
  Game::Session().SetPlayer(0, {1, 2});
  Game::Session().InitSessionWithId(101);
  const GameController* previous = GameController::Instance();
  Game::GoToMainGameScene();

  std::vector<int> frames;  // of each report of a finished group of stages
  LevelGeneratorNew* watched = nullptr;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    GameController* controller = GameController::Instance();
    if (controller && controller != previous && controller->IsGameReady) break;
    LevelGeneratorNew* gen = controller ? controller->levelGen.Get() : nullptr;
    if (gen && gen != watched && gen->OnStep) {
      watched = gen;
      gen->OnStep = [report = gen->OnStep, &frames] {
        frames.push_back(engine::Clock::FrameCount());
        report();
      };
    }
    engine::Application::RunFrame();
  }
  ASSERT_TRUE(watched);
  ASSERT_TRUE(frames.size() == 23u) << frames.size();
  // Two groups wait for nested stages, which take a frame for each room or corridor they make; every other
  // group has exactly one frame.
  for (size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const bool followsNestedStages = i == 1 || i == 6;
    if (followsNestedStages)
      EXPECT_GE(frames[i] - frames[i - 1], 1);
    else
      EXPECT_EQ(frames[i] - frames[i - 1], 1);
  }
}

// A resumed level has stages of its own: ten reports, each a frame after the one before, but for the hidden
// rooms' repair, which takes a frame for each room.
TEST_F(LevelStages, AResumedLevelReportsEachOfItsStagesInItsOwnFrame) {
  ASSERT_TRUE(Generate(101, 3));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  GameController* before = GameController::Instance();
  before->TestSaveAndLoadGame();

  std::vector<int> frames;
  LevelGeneratorNew* watched = nullptr;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    GameController* controller = GameController::Instance();
    if (controller && controller != before && controller->IsGameReady) break;
    LevelGeneratorNew* gen = controller && controller != before ? controller->levelGen.Get() : nullptr;
    if (gen && gen != watched && gen->OnStep) {
      watched = gen;
      gen->OnStep = [report = gen->OnStep, &frames] {
        frames.push_back(engine::Clock::FrameCount());
        report();
      };
    }
    engine::Application::RunFrame();
  }
  ASSERT_TRUE(watched);
  ASSERT_EQ(frames.size(), 10u);
  for (size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    if (i == 9)
      EXPECT_GE(frames[i] - frames[i - 1], 1);
    else
      EXPECT_EQ(frames[i] - frames[i - 1], 1);
  }
}

// A developer stepping through the build sees the grid after each stage that the map changes in: the build
// waits there for each press of the button, and a press is used up by one stage.
TEST_F(LevelStages, InStepModeTheBuildWaitsAtEachStageForTheNextStep) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.useStationaryRandom = true;
  settings.staionaryRandomSeed = 3;
  settings.mapGenStepMode = true;
  Game::Session().SetPlayer(0, {1, 2});
  Game::Session().InitSessionWithId(101);
  const GameController* previous = GameController::Instance();
  Game::GoToMainGameScene();

  int reports = 0;
  LevelGeneratorNew* gen = nullptr;
  const auto run = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      GameController* controller = GameController::Instance();
      LevelGeneratorNew* current =
          controller && controller != previous ? controller->levelGen.Get() : nullptr;
      if (current && current != gen && current->OnStep) {
        gen = current;
        gen->OnStep = [report = gen->OnStep, &reports] {
          ++reports;
          report();
        };
      }
      engine::Application::RunFrame();
    }
  };
  run(600);
  ASSERT_TRUE(gen);
  EXPECT_EQ(reports, 1) << "the carved frame waits for the first step";
  for (int press = 1; press <= 3; ++press) {
    gen->GotoNextStep = true;
    run(120);
    EXPECT_FALSE(gen->GotoNextStep);
    EXPECT_EQ(reports, 1 + press);
  }
  EXPECT_FALSE(GameController::Instance()->IsGameReady);

  settings.mapGenStepMode = false;
  run(600);
  EXPECT_TRUE(GameController::Instance()->IsGameReady);
  EXPECT_EQ(reports, 23);
}

}  // namespace
}  // namespace game
