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

// A task that holds what it waits for is in a cycle; this list is how such a one still gets dropped.
std::vector<std::weak_ptr<Continuation::Suspension>> suspensions;

void DropWhere(bool (*shouldDrop)(const Continuation::Suspension&)) {
  for (size_t i = 0; i < suspensions.size(); ++i) {
    const auto suspension = suspensions[i].lock();
    if (suspension && shouldDrop(*suspension)) suspension->Drop();
  }
  std::erase_if(suspensions, [](const auto& suspension) { return suspension.expired(); });
}

}  // namespace

Continuation::Continuation(std::coroutine_handle<> frame, AnyRef self)
    : suspension(std::make_shared<Suspension>()) {
  suspension->frame = frame;
  suspension->self = std::move(self);
  suspensions.push_back(suspension);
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
  DropWhere([](const Suspension& suspension) { return suspension.self.IsExpired(); });
}

void Continuation::DropAll() {
  DropWhere([](const Suspension&) { return true; });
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
