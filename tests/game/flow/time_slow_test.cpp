/*
 * Starts slow-motion tasks on a stack, moves them on by hand-picked steps of time and reads the
 * combined factors for the world and for the player's team. A task's type decides what it
 * multiplies with and what ends it, while its mode decides whether it suspends or replaces the
 * tasks already there. Follow-ups and end callbacks are attached before a task is started, and
 * they come into play as Advance uses up its duration. No game or engine is set up, so time passes
 * only through Advance.
 */
#include "game/flow/run/time_slow.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The task is shared, so a test can keep its own handle and read goneTime after the stack has
// taken the task or dropped it.
std::shared_ptr<TimeSlowTask> MakeTask(TimeSlowType type, float scale, float duration,
                                       TimeSlowMode mode = TimeSlowMode::Default,
                                       bool ignorePlayerTeam = false) {
  auto task = std::make_shared<TimeSlowTask>();
  task->type = type;
  task->scale = scale;
  task->duration = duration;
  task->mode = mode;
  task->ignorePlayerTeam = ignorePlayerTeam;
  return task;
}

// Different types multiply, 0.5 by 0.4 giving 0.2, while within one type the smallest scale
// counts, 0.3 out of 0.5 and 0.3. A task that ignores the player's team leaves that factor at 1,
// and an empty stack gives 1 for both.
TEST(TimeSlow, TypesMultiplyAndTheStrongestOfATypeCounts) {
  struct Case {
    std::vector<std::shared_ptr<TimeSlowTask>> tasks;
    float world;
    float playerTeam;
  };
  const Case cases[] = {
      {{MakeTask(TimeSlowType::Hit, 0.5f, 1), MakeTask(TimeSlowType::Effect, 0.4f, 1)}, 0.2f, 0.2f},
      {{MakeTask(TimeSlowType::Hit, 0.5f, 1), MakeTask(TimeSlowType::Hit, 0.3f, 1)}, 0.3f, 0.3f},
      {{MakeTask(TimeSlowType::Effect, 0.2f, 1, TimeSlowMode::Default, true)}, 0.2f, 1},
      // A task that quickens time quickens it, unless a slower one of its type runs beside it.
      {{MakeTask(TimeSlowType::Effect, 1.5f, 1), MakeTask(TimeSlowType::Hit, 0.5f, 1)}, 0.75f, 0.75f},
      {{MakeTask(TimeSlowType::Effect, 1.5f, 1), MakeTask(TimeSlowType::Effect, 0.5f, 1)}, 0.5f, 0.5f},
      {{}, 1, 1},
  };
  for (const Case& each : cases) {
    // Each case gets a fresh stack, as a task left over from the case before would multiply into
    // the result.
    TimeSlowStack stack;
    for (const auto& task : each.tasks) stack.Start(task);
    EXPECT_FLOAT_EQ(stack.Combine().world, each.world);
    EXPECT_FLOAT_EQ(stack.Combine().playerTeam, each.playerTeam);
  }
}

TEST(TimeSlow, APauseFreezesASlowThatThenGoesOnWithTheTimeItHadLeft) {
  TimeSlowStack stack;
  int ended = 0;
  auto process = MakeTask(TimeSlowType::GameProcess, 0.1f, 1);
  process->OnEnd = [&] { ++ended; };
  stack.Start(process);
  stack.Advance(0.4f);
  // The pause has scale 0 and no end of its own, so the long step below cannot run it out; End has
  // to lift it.
  stack.Start(MakeTask(TimeSlowType::System, 0, TimeSlowTask::kUntilEnded, TimeSlowMode::SuspendAll));
  EXPECT_FLOAT_EQ(stack.Combine().world, 0);
  stack.Advance(5);
  EXPECT_TRUE(stack.Holds(*process)) << "suspended, not ended";
  EXPECT_FLOAT_EQ(process->goneTime, 0.4f);

  stack.End(TimeSlowType::System);
  EXPECT_FLOAT_EQ(stack.Combine().world, 0.1f);
  // 0.4 gone before the pause and 0.5 now make 0.9 of 1, so the callback must wait; the next 0.2
  // passes the end and calls it once.
  stack.Advance(0.5f);
  EXPECT_EQ(ended, 0);
  stack.Advance(0.2f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(stack.AnyRunning());
}

TEST(TimeSlow, OverridingThePauseBringsBackWhatItSuspended) {
  TimeSlowStack stack;
  auto hit = MakeTask(TimeSlowType::Hit, 0.5f, 1);
  stack.Start(hit);
  stack.Start(MakeTask(TimeSlowType::System, 0, TimeSlowTask::kUntilEnded, TimeSlowMode::SuspendAll));
  stack.Start(MakeTask(TimeSlowType::System, 0.8f, 1, TimeSlowMode::OverrideSameType));
  // 0.5 by 0.8 gives 0.4. Were the hit still suspended, the factor would be 0.8.
  EXPECT_FLOAT_EQ(stack.Combine().world, 0.4f);

  // A suspending step handed over to another keeps the rest suspended.
  TimeSlowStack chained;
  auto effect = MakeTask(TimeSlowType::Effect, 0.5f, 10);
  chained.Start(effect);
  auto first = MakeTask(TimeSlowType::System, 0, 0.1f, TimeSlowMode::SuspendAll);
  first->Append(0, 0.1f, TimeSlowMode::SuspendAll);
  chained.Start(first);
  // This step ends the first pause, 0.1 long, and brings in its follow-up. The effect must not
  // gain any time in the handover.
  chained.Advance(0.15f);
  EXPECT_FLOAT_EQ(chained.Combine().world, 0) << "the follow-up runs";
  EXPECT_FLOAT_EQ(effect->goneTime, 0);
  chained.Advance(0.15f);
  EXPECT_FLOAT_EQ(chained.Combine().world, 0.5f);
}

TEST(TimeSlow, FollowUpsFadeAndThenHoldTimeUntilEnded) {
  TimeSlowStack stack;
  auto death = MakeTask(TimeSlowType::GameProcess, 0.2f, 1, TimeSlowMode::OverrideAll);
  death->AppendFadeTo(0.5f, 2).AppendPause();
  stack.Start(death);
  stack.Advance(1.1f);
  stack.Advance(0.5f);
  // The first step ends the slow, and its surplus of 0.1 is not carried into the fade. The 0.5
  // that follows is a quarter of the fade's 2, so the scale has gone a quarter of the way from 0.2
  // to 0.5, to 0.275.
  EXPECT_NEAR(stack.Combine().world, 0.2f + 0.3f * 0.25f, 1e-5f);
  stack.Advance(1.6f);
  EXPECT_FLOAT_EQ(stack.Combine().world, 0);
  stack.Advance(100);
  EXPECT_FLOAT_EQ(stack.Combine().world, 0) << "the pause has no end of its own";
  stack.End(TimeSlowType::GameProcess);
  EXPECT_FALSE(stack.AnyRunning());
}

TEST(TimeSlow, EndCallbacksMayStartEndAndClearTasksWhileTheyAdvance) {
  // Two tasks expire in one frame; the first's callback clears everything, so the second neither expires
  // nor hands over to its follow-up.
  TimeSlowStack stack;
  std::vector<std::string> calls;
  auto older = MakeTask(TimeSlowType::Hit, 0.5f, 0.1f);
  older->OnEnd = [&] { calls.push_back("older"); };
  older->Append(0.3f, 1);
  auto newer = MakeTask(TimeSlowType::Effect, 0.5f, 0.1f);
  // Both tasks are due in the same step, and the one started later is handled first, so its Clear
  // reaches the older one before that can call back.
  newer->OnEnd = [&] {
    calls.push_back("newer");
    stack.Clear();
  };
  stack.Start(older);
  stack.Start(newer);
  stack.Advance(0.2f);
  EXPECT_EQ(calls, std::vector<std::string>{"newer"});
  EXPECT_FALSE(stack.AnyRunning());

  // A task started by a callback runs from the next frame on; one that ends its own type drops its follow-up.
  TimeSlowStack started;
  // Declared outside the callback, so that the new task can be looked at after Advance returns.
  std::shared_ptr<TimeSlowTask> added;
  auto starter = MakeTask(TimeSlowType::Hit, 0.5f, 0.1f);
  starter->OnEnd = [&] {
    added = MakeTask(TimeSlowType::Effect, 0.25f, 1);
    started.Start(added);
    started.End(TimeSlowType::Hit);
  };
  starter->Append(0.1f, 5);
  started.Start(starter);
  started.Advance(0.2f);
  ASSERT_TRUE(added);
  EXPECT_FLOAT_EQ(added->goneTime, 0);
  // Only the added task counts: with the follow-up of 0.1 running too, the factor would be 0.025.
  EXPECT_FLOAT_EQ(started.Combine().world, 0.25f);
}

TEST(TimeSlow, AnOverriddenTaskIsNoLongerHeldAndNeverCallsBack) {
  TimeSlowStack stack;
  bool called = false;
  auto death = MakeTask(TimeSlowType::GameProcess, 0.2f, 1, TimeSlowMode::OverrideAll);
  death->OnEnd = [&] { called = true; };
  stack.Start(death);
  stack.Advance(0.3f);
  stack.Start(MakeTask(TimeSlowType::GameProcess, 0.1f, 2, TimeSlowMode::OverrideAll));
  EXPECT_FALSE(stack.Holds(*death));
  // Long enough to outlast both the replacement's 2 and the 0.7 that the first task had left, so a
  // callback still pending would show.
  stack.Advance(5);
  EXPECT_FALSE(called);
  // The replaced task's time stands still at 0.3 of 1, however far the stack moves on.
  EXPECT_FLOAT_EQ(death->duration - death->goneTime, 0.7f) << "what the defeat panel still waits for";
}

}  // namespace
}  // namespace game
