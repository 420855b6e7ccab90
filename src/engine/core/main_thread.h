// Work that other threads hand to the main thread. The frame loop runs what was posted at the start of
// each frame and at its end, so a completion reaches game code in a frame, never in the middle of one.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Any thread. The function runs once on the main thread, or is destroyed there unrun when the program stops.
// Posted from the main thread itself, it runs at the start of a later frame.
void PostToMainThread(std::function<void()> work);
// The same, but it waits for the start of a frame, before the start hooks, even where a frame's end takes up
// other threads' posts: the network's replies, so that a window that one opens has started before anything
// can click it.
void PostToMainThreadAtFrameStart(std::function<void()> work);

// The main thread: takes up its source, then runs what has been posted so far, in order, and answers how many
// ran. A failing one is logged and the rest still run.
int RunMainThreadPosts();
// The same for what other threads posted; the main thread's own posts, and those for a frame's start, wait.
int RunOtherThreadsPosts();

// For tests and tools without a frame loop: waits until something is posted or the time has passed,
// then runs what was posted. Answers how many ran.
int WaitForMainThreadPosts(std::chrono::milliseconds longest);

// The main thread, where it would otherwise sleep until `until` (the frame limiter, a headless frame that
// keeps to the real clock): runs what is posted as it comes, so that an answer is taken up in the frame it
// arrives rather than at the start of the next. Answers how many ran.
int RunMainThreadPostsUntil(std::chrono::steady_clock::time_point until);

// Holds the main thread's frames to a rate. Between two frames it takes up what is posted as it comes, rather
// than sleeping blindly until the next, so that a reply arriving there is seen in the frame it arrived in.
class FramePacer {
 public:
  // Waits until a frame of this length has passed since the last was due; a late frame is not made up.
  void Wait(std::chrono::duration<double> frame);

 private:
  std::chrono::steady_clock::time_point nextFrame{};
};

// Destroys what is still waiting, unrun. The end of the program does this too.
void DropMainThreadPosts();

// Whether this is the thread that runs the frames, once it has run one.
bool IsMainThread();

// Work of its own that the main thread takes up where it takes up posts, and may sleep on between frames
// in place of waiting for posts alone: the network's transfers, which are read and answered on the thread
// that waits for them rather than handed over from another.
class MainThreadSource {
 public:
  virtual ~MainThreadSource() = default;
  // Takes up what is ready now, without waiting, and answers how much ran.
  virtual int TakeUp() = 0;
  // Sleeps until `until`, until Wake, or until something of its own is ready; takes that up and answers how
  // much ran.
  virtual int SleepUntil(std::chrono::steady_clock::time_point until) = 0;
  // Any thread: ends the sleep that runs, or else the next one, at once.
  virtual void Wake() = 0;
};

// One source at most; none puts the posts' own wait back.
void SetMainThreadSource(MainThreadSource* source);

}  // namespace engine
