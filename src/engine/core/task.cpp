#include "engine/core/task.h"

#include "engine/core/log.h"

namespace engine {

struct Continuation::Suspension {
  ~Suspension() { Drop(); }

  void Drop() {
    if (frame) std::exchange(frame, nullptr).destroy();
  }

  std::coroutine_handle<> frame;
  AnyRef self;
};

namespace {

// A task that holds what it waits for is in a cycle; these lists are how such a one still gets dropped.
// Only a member coroutine can be orphaned, so the frame loop sweeps those alone. The others (service
// requests that wait through many frames, fifty at a time) are only compacted as their list grows, so that
// waiting costs a frame nothing.
using Suspensions = std::vector<std::weak_ptr<Continuation::Suspension>>;
Suspensions owned;
Suspensions unowned;
size_t unownedCompacted = 64;

void Compact(Suspensions& list) {
  std::erase_if(list, [](const auto& suspension) { return suspension.expired(); });
}

void DropWhere(Suspensions& list, bool (*shouldDrop)(const Continuation::Suspension&)) {
  for (size_t i = 0; i < list.size(); ++i) {
    const auto suspension = list[i].lock();
    if (suspension && shouldDrop(*suspension)) suspension->Drop();
  }
  Compact(list);
}

void Remember(const std::shared_ptr<Continuation::Suspension>& suspension, bool hasOwner) {
  if (hasOwner) return owned.push_back(suspension);
  unowned.push_back(suspension);
  if (unowned.size() < 2 * unownedCompacted) return;
  Compact(unowned);
  unownedCompacted = std::max<size_t>(64, unowned.size());
}

}  // namespace

Continuation::Continuation(std::coroutine_handle<> frame, AnyRef self)
    : suspension(std::make_shared<Suspension>()) {
  suspension->frame = frame;
  suspension->self = std::move(self);
  Remember(suspension, static_cast<bool>(suspension->self));
}

void Continuation::operator()() const {
  if (!*this) return;
  if (suspension->self.IsExpired()) return Drop();
  suspension->self = {};
  std::exchange(suspension->frame, nullptr).resume();
}

void Continuation::Drop() const {
  if (const auto kept = suspension) kept->Drop();
}

Continuation::operator bool() const { return suspension && suspension->frame; }

void Continuation::DropOrphans() {
  DropWhere(owned, [](const Suspension& suspension) { return suspension.self.IsExpired(); });
}

void Continuation::DropAll() {
  DropWhere(owned, [](const Suspension&) { return true; });
  DropWhere(unowned, [](const Suspension&) { return true; });
}

TaskState::~TaskState() {
  if (error && !errorSeen) LogException("task", error);
}

void TaskState::Complete() {
  status = Status::Completed;
  for (const Continuation& waiter : std::exchange(waiters, {})) waiter();
}

void TaskState::Drop() {
  if (status != Status::Pending) return;
  status = Status::Dropped;
  std::exchange(waiters, {});
}

void TaskState::AddWaiter(Continuation waiter) {
  if (status == Status::Pending) waiters.push_back(std::move(waiter));
}

void TaskState::RethrowError() {
  errorSeen = true;
  if (error) std::rethrow_exception(error);
}

}  // namespace engine
