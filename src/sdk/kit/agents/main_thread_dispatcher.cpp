#include "sdk/kit/agents/main_thread_dispatcher.h"

#include "engine/core/log.h"
#include "engine/reflect/type.h"

namespace sdk {
namespace {

// Shared by every dispatcher: the lock is held only to append and to swap, never while actions run.
struct Queues {
  std::mutex lock;
  std::vector<std::function<void()>> current;
  std::vector<std::function<void()>> executing;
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
  queues.current.push_back(std::move(action));
  queues.noUpdate = false;
}

bool VelkaroMainThreadDispatcher::NoUpdate() {
  Queues& queues = TheQueues();
  const std::scoped_lock locked(queues.lock);
  return queues.noUpdate;
}

void VelkaroMainThreadDispatcher::RunQueued() {
  Queues& queues = TheQueues();
  std::vector<std::function<void()>> batch;
  {
    const std::scoped_lock locked(queues.lock);
    if (queues.noUpdate) return;
    std::swap(queues.current, queues.executing);
    queues.noUpdate = true;
    batch.swap(queues.executing);
  }
  // One that fails is logged and the others still run, each once: the batch is emptied whatever happens.
  for (const std::function<void()>& action : batch) {
    if (action) engine::Guarded("a queued action", action);
  }
}

}  // namespace sdk
