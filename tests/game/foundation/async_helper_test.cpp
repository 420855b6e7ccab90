/*
 * Plays the part of the frame loop by hand: a test registers waits, then calls DispatchTasks once
 * per simulated frame and checks which conditions were asked and who was resumed. Await and
 * AwaitBool turn a handle into a coroutine whose remainder runs inside the dispatch that ends the
 * wait, so a waiter can change the task list while it is being walked. That list belongs to
 * AsyncHelper rather than to the fixture, and so outlives a single test unless it is cleared.
 */
#include "game/foundation/async_helper.h"

#include <gtest/gtest.h>

namespace game {
namespace {

namespace AH = AsyncHelper;

Task<> Await(AsyncHandle<> handle, std::function<void()> then) {
  co_await handle;
  then();
}

// The optional stays empty until the wait ends, which keeps "not resumed yet" apart from a wait
// that ended with false.
Task<> AwaitBool(AsyncHandle<bool> handle, std::optional<bool>* result) { *result = co_await handle; }

class FrameTasks : public testing::Test {
 protected:
  // Conditions left pending hold pointers to the fixture and to locals of the test, so they must
  // be gone before a later test dispatches.
  void TearDown() override { AH::ClearTasks(); }

  // A wait whose condition counts how often it is asked, and holds once `done` is set.
  AsyncHandle<> Counted(std::string name, const bool* done = nullptr) {
    // The name is copied because the condition outlives this call; `done` is kept as a pointer, so
    // the flag must live as long as the wait.
    return AH::WaitAsync([this, name, done] {
      ++asked[name];
      return done ? *done : true;
    });
  }

  std::map<std::string, int> asked;
};

TEST_F(FrameTasks, WaitersThatCancelOrAddTasksNeitherSkipNorRepeatTheOthers) {
  bool never = false;
  const AsyncHandle<> before = Counted("before", &never);
  // Declared empty so that the waiter can capture it by reference; it gets its task below, before
  // the first dispatch.
  AsyncHandle<> after;
  int resumed = 0;
  // Its waiter cancels one task ahead of it and one behind it, and adds one.
  auto waiter = Await(Counted("running"), [&] {
    ++resumed;
    EXPECT_TRUE(before.Cancel());
    EXPECT_TRUE(after.Cancel());
    Counted("added");
  });
  after = Counted("after", &never);
  Counted("last", &never);
  AH::DispatchTasks();
  EXPECT_EQ(resumed, 1);
  // "after" is missing because it was cancelled before its turn, while "added" is asked in the
  // very dispatch that added it.
  EXPECT_EQ(asked, (std::map<std::string, int>{{"added", 1}, {"before", 1}, {"last", 1}, {"running", 1}}));
  AH::DispatchTasks();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(asked, (std::map<std::string, int>{{"added", 1}, {"before", 1}, {"last", 2}, {"running", 1}}));
  EXPECT_FALSE(before.Cancel());
}

TEST_F(FrameTasks, AWaiterMayCancelEarlierTasksOrClearThemAll) {
  bool never = false;
  const AsyncHandle<> first = Counted("first", &never);
  int resumed = 0;
  auto cancelling = Await(Counted("second"), [&] {
    ++resumed;
    first.Cancel();
  });
  Counted("third", &never);
  auto clearing = Await(Counted("fourth"), [&] {
    ++resumed;
    AH::ClearTasks();
  });
  bool lateResumed = false;
  auto late = Await(Counted("fifth", &never), [&] { lateResumed = true; });
  AH::DispatchTasks();
  EXPECT_EQ(resumed, 2);
  for (const char* name : {"first", "second", "third", "fourth"}) EXPECT_EQ(asked[name], 1) << name;
  // Clearing in the fourth task's waiter ends the walk, so the fifth is not reached.
  EXPECT_EQ(asked["fifth"], 0);
  AH::DispatchTasks();
  EXPECT_EQ(resumed, 2);
  EXPECT_FALSE(lateResumed);
  EXPECT_FALSE(late.IsCompleted());
}

TEST_F(FrameTasks, ErrorsReachTheWaiterAndTheOthersGoOn) {
  bool caught = false;
  // The lambda captures nothing and takes parameters instead: they are copied into the coroutine
  // frame, whereas captures would die with the temporary lambda.
  auto failing = [](AsyncHandle<> handle, bool* caught) -> Task<> {
    try {
      co_await handle;
    } catch (const std::runtime_error&) {
      *caught = true;
    }
  }(AH::WaitAsync([]() -> bool { throw std::runtime_error("broken"); }), &caught);
  Counted("other");
  AH::DispatchTasks();
  EXPECT_TRUE(caught);
  EXPECT_EQ(asked["other"], 1);
}

TEST_F(FrameTasks, ATimedWaitPrefersTheConditionOnTheLastFrame) {
  bool holds = false;
  std::optional<bool> result;
  // A limit of 0 has already run out at the first dispatch, so true here shows that the condition
  // is asked before the time is judged.
  auto waiter = AwaitBool(AH::WaitAsync([&] { return holds; }, 0, /*realtime=*/true), &result);
  holds = true;
  AH::DispatchTasks();
  EXPECT_EQ(result, true);

  std::optional<bool> timedOut;
  auto other = AwaitBool(AH::WaitAsync([] { return false; }, 0, /*realtime=*/true), &timedOut);
  AH::DispatchTasks();
  EXPECT_EQ(timedOut, false);
}

TEST_F(FrameTasks, ClearedAndCancelledWaitsNeverResume) {
  bool resumed = false;
  auto cleared = Await(AH::WaitAsync([] { return true; }), [&] { resumed = true; });
  AH::ClearTasks();
  AH::DispatchTasks();
  EXPECT_FALSE(resumed);

  const AsyncHandle<> pending = AH::WaitAsync([] { return true; });
  EXPECT_TRUE(pending.Cancel());
  EXPECT_FALSE(pending.Cancel());
  AH::DispatchTasks();
  EXPECT_FALSE(pending.IsCompleted());

  auto after = Await(AH::WaitAsync([] { return true; }), [&] { resumed = true; });
  AH::DispatchTasks();
  EXPECT_TRUE(resumed);
}

TEST_F(FrameTasks, FrameDelaysCountFromTheFrameTheyWereAskedIn) {
  const AsyncHandle<> now = AH::DelayFrameAsync(0);
  const AsyncHandle<> later = AH::DelayFrameAsync(2);
  AH::DispatchTasks();
  EXPECT_TRUE(now.IsCompleted());
  EXPECT_FALSE(later.IsCompleted());
}

TEST_F(FrameTasks, ARoutineIsSteppedOncePerDispatch) {
  int steps = 0;
  const AsyncHandle<> handle = AH::StartSimpleCoroutineAsync([](int* steps) -> Routine {
    for (int i = 0; i < 3; ++i) {
      ++*steps;
      co_await NextFrame{};
    }
  }(&steps));
  // Three dispatches make the three steps and leave the routine suspended in its last NextFrame; a
  // fourth is needed to run off the end of the loop.
  for (int i = 0; i < 3; ++i) AH::DispatchTasks();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(handle.IsCompleted());
  AH::DispatchTasks();
  EXPECT_TRUE(handle.IsCompleted());
}

}  // namespace
}  // namespace game
