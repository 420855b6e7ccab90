#include <gtest/gtest.h>

#include "game/flow/game_controller.h"
#include "game/flow/run/time_slow.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

TEST(GameTime, TheControllerSetsTheEngineTimeFromItsTasks) {
  GameController level;
  EXPECT_EQ(level.TimeSlow(TimeSlowType::Hit, 0.5f, 0), nullptr) << "no time, no task";
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 1);

  const auto hit = level.TimeSlow(TimeSlowType::Hit, 0.5f, 0.1f);
  ASSERT_TRUE(hit);
  level.TimeSlow(TimeSlowType::Effect, 0.2f, 1, TimeSlowMode::Default, {}, true);
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(level.GlobalTimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(level.PlayerTeamTimeScale(), 0.5f) << "the effect spares the hero's team";
  EXPECT_FLOAT_EQ(Clock::FixedStep(), 0.1f * GameController::GetTargetFixedTimeStep());

  level.EndTimeSlow(TimeSlowType::Hit);
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 0.2f);
  level.TimeSlow(TimeSlowType::System, 0, TimeSlowTask::kUntilEnded, TimeSlowMode::SuspendAll);
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 0);
  EXPECT_FLOAT_EQ(Clock::FixedStep(), GameController::GetTargetFixedTimeStep()) << "a stop keeps the step";
  level.EndTimeSlow(TimeSlowType::System);
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 0.2f) << "the suspended effect is back";

  level.EndTimeSlowAll();
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 1);
  EXPECT_FLOAT_EQ(level.GlobalTimeScale(), 1);
  EXPECT_FLOAT_EQ(level.PlayerTeamTimeScale(), 1);
}

TEST(GameTime, ALevelWithoutAMapHasTheDefaultTileSize) {
  const GameController level;
  EXPECT_EQ(level.GetTileSize(), Vec3(1.28f, 1.28f, 0));
}

// The asset preload's reports become at most its share of the loading steps, and a report that goes back
// takes none away nor adds any.
TEST(GameTime, ThePreloadGivesTheLoadingStepsOnlyWhatItGainsUpToItsShare) {
  GameController level;
  struct Case {
    float percent;
    float given;
  };
  for (const auto [percent, given] :
       {Case{0.5f, 15}, Case{0.25f, 15}, Case{0.6f, 18}, Case{1, 30}, Case{1, 30}}) {
    level.OnLoadResourcesProgress(percent);
    EXPECT_FLOAT_EQ(level.LoadResourcesProgressCurrent, given) << percent;
  }
}

// Resuming from the pause in a menu, or between levels, tells the graphics settings to a level that has no
// objects manager.
TEST(GameTime, NewGraphicsSettingsNeedNoObjectsManager) {
  ASSERT_EQ(ObjectsManager::Instance(), nullptr);
  GameController level;
  EXPECT_NO_THROW(level.OnGraphicsSettingsUpdated());
}

}  // namespace
}  // namespace game
