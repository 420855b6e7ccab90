// The unattended test's measure of a run that makes no headway on a level.
#include <gtest/gtest.h>

#include "game/devtools/tests/game_test_manager.h"

namespace game {
namespace {

// A bot that cannot clear a room used to be saved and reloaded to just before it every minute or two,
// which put the level's clock back each time, so the test never ended.
TEST(LevelStayClock, ReloadsOfALevelKeepCountingAndOnlyHeadwayStartsAgain) {
  struct Step {
    int run;
    int levelId;
    float played;
    float expected;
  };
  const Step steps[] = {
      {1, 101, 100, 100},  // the first level
      {1, 101, 350, 450},  // reloaded from a save before the room
      {1, 101, 200, 650},  // and again: past the limit
      {1, 102, 50, 50},    // the next level
      {2, 102, 30, 30},    // another run on the same level
  };
  LevelStayClock clock;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "run " << step.run << " level " << step.levelId);
    clock.OnLevelStart(step.run, step.levelId);
    clock.Advance(step.played);
    EXPECT_FLOAT_EQ(clock.Seconds(), step.expected);
  }
  EXPECT_GT(650, GameTestManager::kStuckSeconds);
}

}  // namespace
}  // namespace game
