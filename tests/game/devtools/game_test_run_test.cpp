// The unattended test, started from the command line as a test runner starts it.
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/tests/game_test_launcher.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/devtools/tests/game_test_status.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/quarn_log.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "support/engine_test.h"

namespace game {
namespace {

// What this process has published, read as a runner reads it.
std::optional<GameTestStatus> Published() {
  const auto block = SharedMemoryBlock::OpenForReading(GameTestManager::GetMemoryFileName(getpid()));
  if (!block) return std::nullopt;
  std::optional<Bytes> buffer;
  return GameTestManager::ReadStatus(block->View(), GameTestManager::GetMutexName(getpid()), buffer);
}

class GameTestRun : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    config.arguments = {fmt::format(R"(testArgs:{{"working_directory": "{}", {}}})",
                                    (config.dataDir / "test").string(), Members())};
  }
  virtual std::string Members() const { return R"("test_game_save": false)"; }

  Path Folder() const { return DataDir() / "test"; }
  std::string Read(std::string_view name) const { return ReadTextFile(Folder() / name).value_or(""); }

  // Starts the program as main does, up to the bot's first frame of play; answers the panels on the way.
  std::vector<PanelType> StartUntilPlaying() {
    GameTestLauncher::LaunchIfRequested();
    Scenes::Load("menu");
    std::vector<PanelType> seen;
    EXPECT_TRUE(StepUntil(
        [&] {
          const UIPanel* panel =
              UIController::Instance() ? UIController::Instance()->CurrentPanel() : nullptr;
          if (panel && (seen.empty() || seen.back() != panel->panelType)) seen.push_back(panel->panelType);
          return Game::Tester && Game::Tester->IsPlaying();
        },
        60));
    return seen;
  }
};

TEST_F(GameTestRun, BeginsOnTheTitleAndPublishesWhatGoesWrong) {
  EXPECT_EQ(StartUntilPlaying(), (std::vector{PanelType::Start, PanelType::Loading}));
  ASSERT_TRUE(Game::Tester);
  GameTestStatus status = Published().value();
  EXPECT_EQ(status.loopedTimes, 1);
  EXPECT_EQ(status.currentLevelId, Game::Session().LevelId);
  EXPECT_EQ(status.characterId, Game::Session().playerInfos.at(0)->characterIds.at(0));
  EXPECT_EQ(status.errorCount, 0);

  // The game's own log prints its errors to the engine's as well, so each is counted twice.
  ExpectError("a fault of the test's own");
  QuarnLog::Error("Test", "a fault of the test's own");
  EXPECT_EQ(Published().value().errorCount, 2);
  const std::string log = Read("log.txt");
  EXPECT_NE(log.find("@type: Error\n@tag: Test\n@message: a fault of the test's own\n@file: "), log.npos);
  EXPECT_NE(log.find("\n@line: "), log.npos);
  EXPECT_NE(log.find("@type: Error\n@message: [Test] a fault of the test's own\n@stackTrace: \n\n"),
            log.npos);
}

// As the scripts run it, to read how the test went from its exit status.
class GameTestForAScript : public GameTestRun {
  std::string Members() const override { return R"("test_game_save": false, "settle_before_quit": true)"; }
};

TEST_F(GameTestForAScript, EndsAsStuckWhenNothingIsPlayedForTenMinutes) {
  StartUntilPlaying();
  StepSeconds(1);
  GameController::Instance()->TryPauseGame(/*dontResume=*/true, /*showPlayingUI=*/false);
  const double pausedAt = Clock::RealTime();
  ExpectError("Player Stuck. Game Test Terminated Early!");
  ASSERT_TRUE(StepUntil([] { return Application::HasQuit(); }, 610));
  EXPECT_GE(Clock::RealTime() - pausedAt, GameTestManager::kStuckSeconds);
  EXPECT_EQ(Application::ExitStatus(), 1);
  EXPECT_NE(Read("result.json").find(R"("errorCount": 1,)"), std::string::npos);
}

// The bot's press ends with the panel it answered: held on, it would be taken by whatever comes up next, as
// the title's new run is when a retried download lets the title up within the press.
TEST_F(GameTestRun, LetsGoOfAnAnswerWhenItsPanelGoes) {
  StartUntilPlaying();
  const GameTestInputDevice& input = Game::Input().GetGameTestInputDevice();
  const auto pressing = [&] { return input.HasExecutingCmd(InputCmd::Confirm, false, true); };
  const Ref<UIPanel> mask(UIController::Instance()->ShowBlockMask(0));
  // A mask takes no answer, so the bot goes on from its short press to the held one.
  ASSERT_TRUE(StepUntil(pressing, 5));
  ASSERT_TRUE(StepUntil([&] { return !pressing(); }, 1));
  ASSERT_TRUE(StepUntil(pressing, 5));
  ASSERT_TRUE(mask);
  mask->PopImmediately();
  Step(3);
  EXPECT_FALSE(pressing());
}

class GameTestToTheFirstExit : public GameTestRun {
  // The bot makes its own way, as the runs that test the content do.
  std::string Members() const override {
    return R"("test_game_save": false, "end_level_id": 101, "clear_the_way": true)";
  }
};

TEST_F(GameTestToTheFirstExit, EndsTheRunThereAndQuitsWithAResult) {
  StartUntilPlaying();
  const int firstLevel = Game::Session().LevelId;
  ASSERT_TRUE(StepUntil([] { return Application::HasQuit(); }, 600));
  EXPECT_EQ(Game::Session().LevelId, firstLevel);  // The exit took the run no further.
  EXPECT_EQ(Application::ExitStatus(), 0);
  EXPECT_FALSE(Published());
  const std::string result = Read("result.json");
  for (const char* member : {R"("errorCount": 0,)", R"("uniqueErrorCount": 0,)", R"("uniqueMessages": [],)",
                             R"("originalMessages": [])"}) {
    EXPECT_NE(result.find(member), result.npos) << result;
  }
}

class GameTestFromAChosenLevel : public GameTestRun {
  std::string Members() const override {
    return R"("test_game_save": false, "start_level_id": 302, "difficulty_id": 300)";
  }
};

// The jump to a chosen level hands no difficulty on: a new profile plays it on the first one. Alone, as every
// run of the test starts unless a partner is asked for.
TEST_F(GameTestFromAChosenLevel, PlaysThatLevelAloneOnTheFirstDifficulty) {
  StartUntilPlaying();
  EXPECT_EQ(Game::Session().LevelId, 302);
  const DifficultySettings* first = Game::Data().GetDifficultySettingsByOrder(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->difficultyId, 300);
  EXPECT_EQ(Game::Session().difficultyId, first->difficultyId);
  EXPECT_EQ(Game::Session().playerInfos.at(0)->characterIds.size(), 1u);
}

class GameTestInABossFight : public GameTestRun {
  // Half of the boss levels are reloaded at all: a seed whose draws, with the frames that the loading takes,
  // give this one its reload.
  void Configure(ApplicationConfig& config) override {
    GameTestRun::Configure(config);
    config.seed = 3;
  }
  std::string Members() const override {
    return R"("test_game_save": true, "start_level_id": 104, "enable_boss_spec": false, "partner_id": 0)";
  }
};

// A reload builds a boss level anew while its clock runs on, so a fight cut short again and again would end
// as stuck: the test reloads once in it and waits for the boss to fall before the next.
TEST_F(GameTestInABossFight, ReloadsOnceBeforeTheBossFalls) {
  StartUntilPlaying();
  ASSERT_TRUE(GameController::isBossLevel());
  DebugSettings::Instance().setAttack = true;  // hits that take nothing, so the fight outlasts every interval
  DebugSettings::Instance().setAttackValue = 0;
  int reloads = 0;
  bool playing = true;
  EXPECT_FALSE(StepUntil(
      [&] {
        const bool now = Game::Tester->IsPlaying();
        reloads += now && !playing;
        playing = now;
        return Application::HasQuit();
      },
      GameTestManager::kStuckSeconds - 60));
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(GameController::Instance()->bossMap->passed);
}

}  // namespace
}  // namespace game
