#include "engine/core/main_thread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Posts {
  std::mutex lock;
  std::condition_variable posted;
  std::vector<std::function<void()>> waiting;
};

Posts& ThePosts() {
  static Posts posts;
  return posts;
}

// A frame with nothing posted allocates nothing.
std::vector<std::function<void()>> TakeAll() {
  std::vector<std::function<void()>> taken;
  Posts& posts = ThePosts();
  const std::scoped_lock locked(posts.lock);
  if (!posts.waiting.empty()) taken.swap(posts.waiting);
  return taken;
}

}  // namespace

void PostToMainThread(std::function<void()> work) {
  Posts& posts = ThePosts();
  {
    const std::scoped_lock locked(posts.lock);
    posts.waiting.push_back(std::move(work));
  }
  posts.posted.notify_all();
}

int RunMainThreadPosts() {
  // What runs may post again; that waits for the next call, so a frame always ends.
  std::vector<std::function<void()>> work = TakeAll();
  for (std::function<void()>& one : work) {
    Guarded("work posted to the main thread", [&] { one(); });
    one = nullptr;
  }
  return static_cast<int>(work.size());
}

int WaitForMainThreadPosts(std::chrono::milliseconds longest) {
  Posts& posts = ThePosts();
  {
    std::unique_lock locked(posts.lock);
    posts.posted.wait_for(locked, longest, [&] { return !posts.waiting.empty(); });
  }
  return RunMainThreadPosts();
}

int RunMainThreadPostsUntil(std::chrono::steady_clock::time_point until) {
  Posts& posts = ThePosts();
  int ran = 0;
  while (true) {
    {
      std::unique_lock locked(posts.lock);
      if (!posts.posted.wait_until(locked, until, [&] { return !posts.waiting.empty(); })) return ran;
    }
    ran += RunMainThreadPosts();
  }
}

void FramePacer::Wait(std::chrono::duration<double> frame) {
  using SteadyClock = std::chrono::steady_clock;
  nextFrame =
      std::max(nextFrame + std::chrono::duration_cast<SteadyClock::duration>(frame), SteadyClock::now());
  RunMainThreadPostsUntil(nextFrame);
}

void DropMainThreadPosts() { TakeAll(); }

}  // namespace engine
