/*
 * Raises notices through the free functions that fights and statistics use, and checks what
 * arrives at the other end. Time slows go to the level that is the current GameController
 * instance, and have no effect when there is none. Counts go to the StatisticsManager singleton,
 * whose totals are therefore compared with their values before the test.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/flow/game_controller.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/statistics_events.h"
#include "game/storage/statistics_manager.h"
#include "game/support/bare_level.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Notices = engine::EngineTest;

// The level's controller takes each slow with its own type, scale, time, mode and team, in the order raised.
TEST_F(Notices, AFightsTimeSlowsReachTheLevelsControllerAsRaised) {
  auto& level = engine::SceneObject::Create("Level").AddComponent<ClockLevel>();
  // The notices carry no reference to a level, so the new component must be the current instance
  // to receive them.
  ASSERT_EQ(GameController::Instance(), &level);
  OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, 0.5f, 1});
  OnFightFeedback(
      TimeSlowNotice{TimeSlowType::Effect, 0.2f, 1, TimeSlowMode::Default, /*ignorePlayerTeam=*/true});
  // Slows of different types multiply: 0.5 * 0.2 = 0.1 for the world, while the hero's team feels
  // just the 0.5.
  EXPECT_FLOAT_EQ(level.GlobalTimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(level.PlayerTeamTimeScale(), 0.5f) << "the effect spares the hero's team";

  OnFightFeedback(TimeSlowEndNotice{TimeSlowType::Hit});
  EXPECT_FLOAT_EQ(level.GlobalTimeScale(), 0.2f);
  OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, 0.5f, 1, TimeSlowMode::OverrideAll});
  // Multiplied with the effect still running this would be 0.1 again; OverrideAll makes the new
  // scale stand alone.
  EXPECT_FLOAT_EQ(level.GlobalTimeScale(), 0.5f) << "the mode came with it";
  level.EndTimeSlowAll();
}

TEST_F(Notices, WithoutALevelAFightsFeedbackIsHeardByNobody) {
  ASSERT_EQ(GameController::Instance(), nullptr);
  const std::string text = "+12";
  OnFightFeedback(FloatTextNotice{text, FloatTextStyle::RecoverHp, Vec2(1, 2)});
  OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
  // A scale of 0 would stop time if anything took it, so a clock still at 1 shows that the notice
  // had no effect.
  OnFightFeedback(TimeSlowNotice{TimeSlowType::Hit, 0, 1});
  EXPECT_FLOAT_EQ(Clock::TimeScale(), 1);
}

TEST_F(Notices, ACountIsCountedUnderItsOwnKeys) {
  const StatisticsManager& statistics = StatisticsManager::Instance();
  const int before = statistics.QueryInt(RecordItem::CharacterWin, 3, 200);
  // The same two numbers swapped form a different entry, which must stay as it was while the first
  // one grows by 2.
  const int otherKey = statistics.QueryInt(RecordItem::CharacterWin, 200, 3);
  OnStatisticsNotice(CountNotice(RecordItem::CharacterWin, 3, 200));
  OnStatisticsNotice(CountNotice(RecordItem::CharacterWin, 3, 200));
  EXPECT_EQ(statistics.QueryInt(RecordItem::CharacterWin, 3, 200), before + 2);
  EXPECT_EQ(statistics.QueryInt(RecordItem::CharacterWin, 200, 3), otherKey) << "the keys keep their places";
}

}  // namespace
}  // namespace game
