// What another thread posts reaches the main thread where it waits between frames, and within the frame in
// which it came, rather than a frame later.
#include "engine/core/main_thread.h"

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

// Counts its frames, and posts in the second; the post notes the frame it ran in.
Routine PostInTheSecondFrame(int* frames, int* frameOfRun) {
  while (true) {
    if (++*frames == 2) PostToMainThread([frames, frameOfRun] { *frameOfRun = *frames; });
    co_await NextFrame();
  }
}

TEST_F(MainThreadPosts, APostMadeDuringAFrameRunsBeforeThatFrameEnds) {
  int frames = 0;
  int frameOfRun = -1;
  const RoutineHandle routine = RoutineScheduler::Start(PostInTheSecondFrame(&frames, &frameOfRun), nullptr);
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(frameOfRun, 2);
}

}  // namespace
}  // namespace engine
