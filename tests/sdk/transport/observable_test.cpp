// The single-value stream that the hub's readiness wait is built of: each subscription runs the work anew,
// a failure is retried after its delay, and the last failure becomes the fallback value.
#include "sdk/transport/core/observable.h"

#include <gmock/gmock.h>

#include "engine/core/clock.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

class ObservableTest : public engine::EngineTest {};

struct NotYet : std::runtime_error {
  NotYet() : std::runtime_error("not yet") {}
};

int attempts = 0;
int readyAt = 0;

Observable<bool> Readiness() {
  return Observable<bool>::Defer([]() -> Task<bool> {
           if (++attempts < readyAt) throw NotYet();
           co_return true;
         })
      .Retry(30, 0.5)
      .Catch([](std::exception_ptr) { return false; });
}

TEST_F(ObservableTest, RetriesEveryHalfSecondThenGivesUp) {
  const struct {
    int readyAt;
    bool answer;
    int attempts;
    double seconds;
  } cases[] = {{1, true, 1, 0}, {4, true, 4, 1.5}, {1000, false, 30, 14.5}};
  for (const auto& row : cases) {
    attempts = 0;
    readyAt = row.readyAt;
    const double start = engine::Clock::RealTime();
    const auto answer = Readiness().Subscribe();
    ASSERT_TRUE(StepUntil([&] { return !answer.IsPending(); }, 20));
    EXPECT_EQ(answer.Result(), row.answer);
    EXPECT_EQ(attempts, row.attempts);
    // A delay ends at the first frame after it is due.
    const double elapsed = engine::Clock::RealTime() - start;
    EXPECT_GE(elapsed, row.seconds - 1e-6) << row.readyAt;
    EXPECT_LE(elapsed, row.seconds + row.attempts / 60.0) << row.readyAt;
  }
}

TEST_F(ObservableTest, EachSubscriptionRunsTheWorkAgain) {
  attempts = 0;
  readyAt = 0;
  const auto stream = Readiness();
  EXPECT_EQ(attempts, 0);  // Cold: nothing until subscribed.
  EXPECT_TRUE(stream.Subscribe().Result());
  EXPECT_TRUE(stream.Subscribe().Result());
  EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace sdk
