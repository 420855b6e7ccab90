// Awaitable work. A suspended task is owned by whatever it waits for: when that lets go of it without
// resuming it, its frame is destroyed, and with it the frames of all who await it.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

// The right to resume a suspended task once; what an awaitable keeps from await_suspend. Copies share that
// right, so it fits in a std::function, and the task is dropped when the last of them goes unused.
class Continuation {
 public:
  Continuation() = default;
  template <class Promise>
  Continuation(std::coroutine_handle<Promise> frame) : Continuation(frame, frame.promise().self) {}

  void operator()() const;
  void Drop() const;
  explicit operator bool() const;

  // For the frame loop: drops the tasks whose object has gone, or all of them.
  static void DropOrphans();
  static void DropAll();

  struct Suspension;

 private:
  Continuation(std::coroutine_handle<> frame, AnyRef self);

  std::shared_ptr<Suspension> suspension;
};

// What a task and its handles share.
struct TaskState {
  enum class Status : uint8_t { Pending, Completed, Dropped };

  // Logs an error that nobody asked for.
  ~TaskState();

  void Complete();
  void Drop();
  void AddWaiter(Continuation waiter);
  void RethrowError();

  Status status = Status::Pending;
  bool errorSeen = false;
  std::exception_ptr error;
  std::vector<Continuation> waiters;
};

template <class T>
struct TaskResult : TaskState {
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

template <class T>
struct TaskPromise;

// A coroutine that starts at once and ends with a result or an exception. The handle may be copied, awaited
// or thrown away; the work goes on regardless.
template <class T = void>
class Task {
 public:
  using promise_type = TaskPromise<T>;

  // No work at all; it counts as completed.
  Task() = default;
  explicit Task(std::shared_ptr<TaskResult<T>> state) : state(std::move(state)) {}

  bool IsCompleted() const { return !state || state->status == TaskState::Status::Completed; }
  bool IsPending() const { return state && state->status == TaskState::Status::Pending; }
  bool IsFaulted() const { return state && state->error; }

  // Of a completed task; rethrows its exception.
  T Result() const {
    if (state) state->RethrowError();
    if constexpr (!std::is_void_v<T>) return Deref(state).value.value();
  }

  bool await_ready() const { return IsCompleted(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> frame) const {
    std::shared_ptr(state)->AddWaiter(frame);
  }
  T await_resume() const { return Result(); }

  // The same wait, with the value moved out where it would be copied: for the one reader of a task that it
  // made or was handed alone, so that no other handle reads the value after.
  class Taking {
   public:
    explicit Taking(Task task) : task(std::move(task)) {}
    bool await_ready() const { return task.await_ready(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
      task.await_suspend(frame);
    }
    T await_resume() {
      if (task.state) task.state->RethrowError();
      if constexpr (!std::is_void_v<T>) return std::move(Deref(task.state).value.value());
    }

   private:
    Task task;
  };
  Taking Take() && { return Taking(std::move(*this)); }

 private:
  std::shared_ptr<TaskResult<T>> state;
};

template <class T>
struct TaskPromiseBase : MemberGuard {
  using MemberGuard::MemberGuard;

  // Frees the frame before the waiters run, so that they find its locals gone.
  struct Finish : std::suspend_always {
    void await_suspend(std::coroutine_handle<TaskPromise<T>> frame) noexcept {
      const auto finished = std::move(frame.promise().state);
      frame.destroy();
      finished->Complete();
    }
  };

  ~TaskPromiseBase() {
    if (state) state->Drop();
  }

  Task<T> get_return_object() { return Task<T>(state); }
  std::suspend_never initial_suspend() { return {}; }
  Finish final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->error = std::current_exception(); }

  std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  using TaskPromiseBase<T>::TaskPromiseBase;
  void return_value(T value) { this->state->value = std::move(value); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  using TaskPromiseBase::TaskPromiseBase;
  void return_void() {}
};

// Turns a callback into a task: hand a copy to the callback, and await GetTask. Only the first answer counts.
// When the last copy goes without one, the waiters are dropped.
template <class T = void>
class TaskSource {
 public:
  Task<T> GetTask() const { return Task<T>(owner->state); }

  template <class... Value>
  void Complete(Value&&... value) const {
    const auto state = owner->state;
    if (state->status != TaskState::Status::Pending) return;
    state->value.emplace(std::forward<Value>(value)...);
    state->Complete();
  }

 private:
  struct Owner {
    ~Owner() { state->Drop(); }
    std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();
  };

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

}  // namespace engine
