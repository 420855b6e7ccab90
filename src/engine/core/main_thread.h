// Work that other threads hand to the main thread. The frame loop runs what was posted at the start of
// each frame, so a completion reaches game code in a frame, never in the middle of one.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Any thread. The function runs once on the main thread, or is destroyed there unrun when the program stops.
void PostToMainThread(std::function<void()> work);

// The main thread: runs what has been posted so far, in order, and answers how many ran. A failing one is
// logged and the rest still run.
int RunMainThreadPosts();

// For tests and tools without a frame loop: waits until something is posted or the time has passed,
// then runs what was posted. Answers how many ran.
int WaitForMainThreadPosts(std::chrono::milliseconds longest);

// Destroys what is still waiting, unrun. The end of the program does this too.
void DropMainThreadPosts();

}  // namespace engine
