#include "sdk/kit/agents/main_thread_dispatcher.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"

namespace sdk {
namespace {

// Shared by every dispatcher: the lock is held only to append and to swap, never while actions run.
struct Queues {
  std::mutex lock;
  std::vector<std::function<void()>> UpdateQueue1;
  std::vector<std::function<void()>> UpdateQueue2;
  std::vector<std::function<void()>>* CurrentQueue = &UpdateQueue1;
  std::vector<std::function<void()>>* ExecutionQueue = &UpdateQueue2;
  bool noUpdate = true;
};

Queues& TheQueues() {
  static Queues queues;
  return queues;
}

}  // namespace

ENGINE_DESCRIBE(VelkaroMainThreadDispatcher) { type.Base<Component>(); }

void VelkaroMainThreadDispatcher::ExecuteUpdate(std::function<void()> action) {
  Queues& queues = TheQueues();
  const std::scoped_lock locked(queues.lock);
  queues.CurrentQueue->push_back(std::move(action));
  queues.noUpdate = false;
}

bool VelkaroMainThreadDispatcher::NoUpdate() {
  Queues& queues = TheQueues();
  const std::scoped_lock locked(queues.lock);
  return queues.noUpdate;
}

void VelkaroMainThreadDispatcher::OnFrame() {
  // Several objects may carry a dispatcher; the queue is drained once a frame all the same.
  static int lastFrame = -1;
  if (std::exchange(lastFrame, engine::Clock::FrameCount()) == engine::Clock::FrameCount()) return;
  RunQueued();
}

void VelkaroMainThreadDispatcher::RunQueued() {
  Queues& queues = TheQueues();
  std::vector<std::function<void()>> batch;
  {
    const std::scoped_lock locked(queues.lock);
    if (queues.noUpdate) return;
    std::swap(queues.CurrentQueue, queues.ExecutionQueue);
    queues.noUpdate = true;
    batch.swap(*queues.ExecutionQueue);
  }
  // One that fails is logged and the others still run, each once: the batch is emptied whatever happens.
  for (const std::function<void()>& action : batch) {
    if (action) engine::Guarded("a queued action", action);
  }
}

}  // namespace sdk
