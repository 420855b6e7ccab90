#include "engine/core/main_thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Post {
  std::function<void()> work;
  bool atFrameStart = false;  // Left by the end of a frame for the start of the next.
};

struct Posts {
  std::mutex lock;
  std::condition_variable posted;
  std::vector<Post> waiting;
  size_t fromOthers = 0;  // Of those waiting, the ones that a frame's end runs.
  std::atomic<std::thread::id> mainThread{};
  MainThreadSource* source = nullptr;  // Changed under the lock, and read there by other threads.
  bool sleepingInSource = false;       // The main thread waits in the source, which a post has to wake.
};

Posts& ThePosts() {
  static Posts posts;
  return posts;
}

// A frame with nothing posted allocates nothing. What the main thread posted itself waits for the start of
// a frame, unless `all`: it means "in a later frame".
std::vector<Post> Take(bool all) {
  std::vector<Post> taken;
  Posts& posts = ThePosts();
  const std::scoped_lock locked(posts.lock);
  if (all || posts.fromOthers == posts.waiting.size()) {
    if (!posts.waiting.empty()) taken.swap(posts.waiting);
  } else if (posts.fromOthers > 0) {
    const auto kept = std::stable_partition(posts.waiting.begin(), posts.waiting.end(),
                                            [](const Post& post) { return post.atFrameStart; });
    taken.assign(std::make_move_iterator(kept), std::make_move_iterator(posts.waiting.end()));
    posts.waiting.erase(kept, posts.waiting.end());
  }
  posts.fromOthers = 0;
  for (const Post& post : posts.waiting) posts.fromOthers += !post.atFrameStart;
  return taken;
}

int Run(std::vector<Post> work) {
  for (Post& one : work) {
    Guarded("work posted to the main thread", [&] { one.work(); });
    one.work = nullptr;
  }
  return static_cast<int>(work.size());
}

}  // namespace

namespace {

void Enqueue(std::function<void()> work, bool atFrameStart) {
  Posts& posts = ThePosts();
  const bool fromMainThread = posts.mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  atFrameStart = atFrameStart || fromMainThread;
  {
    const std::scoped_lock locked(posts.lock);
    posts.waiting.push_back({std::move(work), atFrameStart});
    posts.fromOthers += !atFrameStart;
    // Under the lock, so that the source cannot go while it is woken.
    if (!fromMainThread && posts.sleepingInSource) posts.source->Wake();
  }
  if (!fromMainThread) posts.posted.notify_all();
}

}  // namespace

void PostToMainThread(std::function<void()> work) { Enqueue(std::move(work), false); }

void PostToMainThreadAtFrameStart(std::function<void()> work) { Enqueue(std::move(work), true); }

bool IsMainThread() {
  return ThePosts().mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void SetMainThreadSource(MainThreadSource* source) {
  Posts& posts = ThePosts();
  const std::scoped_lock locked(posts.lock);
  posts.source = source;
}

namespace {

MainThreadSource* TheSource() {
  Posts& posts = ThePosts();
  const std::scoped_lock locked(posts.lock);
  return posts.source;
}

}  // namespace

int RunMainThreadPosts() {
  ThePosts().mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  MainThreadSource* source = TheSource();
  const int tookUp = source ? source->TakeUp() : 0;
  // What runs may post again; that waits for the next call, so a frame always ends.
  return tookUp + Run(Take(/*all=*/true));
}

int RunOtherThreadsPosts() { return Run(Take(/*all=*/false)); }

namespace {

// Sleeps in the source unless another thread's post already waits; a post made meanwhile wakes it.
int SleepInSource(MainThreadSource& source, std::chrono::steady_clock::time_point until) {
  Posts& posts = ThePosts();
  {
    const std::scoped_lock locked(posts.lock);
    if (posts.fromOthers > 0) return 0;
    posts.sleepingInSource = true;
  }
  const int ran = source.SleepUntil(until);
  const std::scoped_lock locked(posts.lock);
  posts.sleepingInSource = false;
  return ran;
}

}  // namespace

int WaitForMainThreadPosts(std::chrono::milliseconds longest) {
  const auto until = std::chrono::steady_clock::now() + longest;
  MainThreadSource* source = TheSource();
  if (!source) {
    Posts& posts = ThePosts();
    std::unique_lock locked(posts.lock);
    posts.posted.wait_for(locked, longest, [&] { return !posts.waiting.empty(); });
  }
  int ran = RunMainThreadPosts() + (source ? source->TakeUp() : 0);
  while (source && ran == 0 && std::chrono::steady_clock::now() < until) {
    ran = SleepInSource(*source, until) + RunMainThreadPosts();
  }
  return ran;
}

int RunMainThreadPostsUntil(std::chrono::steady_clock::time_point until) {
  Posts& posts = ThePosts();
  int ran = 0;
  while (true) {
    ran += RunOtherThreadsPosts();
    if (MainThreadSource* source = TheSource()) {
      if (std::chrono::steady_clock::now() >= until) return ran;
      ran += SleepInSource(*source, until);
      continue;
    }
    std::unique_lock locked(posts.lock);
    if (!posts.posted.wait_until(locked, until, [&] { return posts.fromOthers > 0; })) return ran;
  }
}

void FramePacer::Wait(std::chrono::duration<double> frame) {
  using SteadyClock = std::chrono::steady_clock;
  nextFrame =
      std::max(nextFrame + std::chrono::duration_cast<SteadyClock::duration>(frame), SteadyClock::now());
  RunMainThreadPostsUntil(nextFrame);
}

void DropMainThreadPosts() { Take(/*all=*/true); }

}  // namespace engine
