// What another thread posts reaches the main thread where it waits between frames, and within the frame in
// which it came, rather than a frame later.
#include "engine/core/main_thread.h"

#include <functional>
#include <thread>

#include "engine/core/routine.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using MainThreadPosts = EngineTest;

TEST_F(MainThreadPosts, TheWaitBetweenFramesTakesUpWhatIsPostedMeanwhile) {
  FramePacer pacer;
  pacer.Wait(std::chrono::milliseconds(0));  // The pace starts now.
  bool ran = false;
  std::thread network([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostToMainThread([&] { ran = true; });
  });
  // A long frame, so that the post surely comes within it.
  pacer.Wait(std::chrono::milliseconds(500));
  network.join();
  EXPECT_TRUE(ran) << "the post waited for the next frame's start";
}

// Posts in the first frame after it starts: from the main thread itself, or from another thread that it waits
// for, as it comes or for a frame's start. The post notes the step it ran in.
struct Poster {
  const char* what;
  bool fromAnotherThread;
  bool atFrameStart;
  int stepOfRun;
};

Routine PostOnce(Poster poster, const int* step, int* stepOfRun) {
  co_await NextFrame();
  const auto post = [poster, step, stepOfRun] {
    std::function<void()> note = [step, stepOfRun] { *stepOfRun = *step; };
    poster.atFrameStart ? PostToMainThreadAtFrameStart(std::move(note)) : PostToMainThread(std::move(note));
  };
  if (poster.fromAnotherThread) {
    std::thread(post).join();
  } else {
    post();
  }
}

// Another thread's post made during a frame runs before that frame ends; the main thread's own post, which
// means "in a later frame", and one for a frame's start still wait for the next.
TEST_F(MainThreadPosts, AnotherThreadsPostRunsInTheFrameItCameIn) {
  for (const Poster poster :
       {Poster{"the main thread's", false, false, 2}, Poster{"another's", true, false, 1},
        Poster{"another's for a frame's start", true, true, 2}}) {
    int step = 0;
    int stepOfRun = -1;
    const RoutineHandle routine = RoutineScheduler::Start(PostOnce(poster, &step, &stepOfRun), nullptr);
    for (step = 1; step <= 3; ++step) Step();
    EXPECT_EQ(stepOfRun, poster.stepOfRun) << poster.what;
  }
}

}  // namespace
}  // namespace engine
