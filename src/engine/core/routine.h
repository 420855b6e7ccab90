#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

// What a routine can wait for, besides another routine.
struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct Seconds {
  explicit Seconds(float length) : length(length) {}
  float length;
};
struct RealSeconds {
  explicit RealSeconds(float length) : length(length) {}
  float length;
};
// Goes on at once when the condition already holds; else it is tested once a frame.
struct Until {
  explicit Until(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
};

struct RunningRoutine;

// Names a started routine, to stop it or wait for it. A stale or empty handle is harmless.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(std::nullptr_t) {}
  explicit RoutineHandle(std::shared_ptr<RunningRoutine> running) : running(std::move(running)) {}

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

  // A routine that stops itself runs on to its next wait.
  void Stop() const;

  // Rethrows what ended the routine, if anything did.
  void RethrowError() const;

 private:
  std::shared_ptr<RunningRoutine> running;
};

// The part of a promise that ties a member coroutine to its object: once that has gone, the coroutine is
// dropped and not resumed, so `this` never dangles.
struct MemberGuard {
  MemberGuard() = default;
  template <class First, class... Rest>
  explicit MemberGuard(First& first, Rest&...) {
    if constexpr (std::is_convertible_v<First*, const Referable*>) self = AnyRef(std::addressof(first));
  }

  AnyRef self;
};

// A coroutine that the engine steps. It does nothing until a component starts it or another routine awaits
// it. Take parameters by value; a coroutine lambda captures nothing.
class [[nodiscard]] Routine {
 public:
  struct promise_type;

  enum class Phase : uint8_t { Frame, EndOfFrame, PhysicsStep };

  // What a suspended routine is waiting for.
  struct Wait {
    bool IsOver() const;

    Phase phase = Phase::Frame;
    int earliestFrame = 0;
    int earliestPhysicsPass = 0;
    double scaledTime = 0;
    double unscaledTime = 0;
    std::function<bool()> condition{};
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(frame, other.frame);
    return *this;
  }
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(frame); }

  // Runs to the next wait, whatever the last one asked for. Answers false at the end; passes errors on.
  bool Step();

 private:
  friend struct RunningRoutine;
  enum class Progress { Waiting, Finished, Dropped };

  explicit Routine(std::coroutine_handle<promise_type> frame) : frame(frame) {}
  Progress Advance(Wait& wait);
  static Wait WaitInFrames(float scaledSeconds, float realSeconds);

  std::coroutine_handle<promise_type> frame;
};

struct Routine::promise_type : MemberGuard {
  using MemberGuard::MemberGuard;

  struct Awaiter {
    bool await_ready() const { return ready; }
    void await_suspend(std::coroutine_handle<>) const {}
    void await_resume() const;

    promise_type& promise;
    bool ready = false;
  };

  Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
  std::suspend_always initial_suspend() { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  Awaiter await_transform(NextFrame);
  Awaiter await_transform(EndOfFrame);
  Awaiter await_transform(NextPhysicsStep);
  Awaiter await_transform(Seconds seconds);
  Awaiter await_transform(RealSeconds seconds);
  Awaiter await_transform(Until until);
  // Runs inside this routine, and stops with it.
  Awaiter await_transform(Routine routine);
  // Runs on its own component.
  Awaiter await_transform(RoutineHandle handle);

  Wait* wait = nullptr;  // Set while running.
  Routine nested;
  RoutineHandle awaited;
  std::exception_ptr error;
};

// Runs every started routine, in the order they were started. Game code goes through Component.
class RoutineScheduler {
 public:
  // Runs the routine to its first wait. It dies silently when its owner does.
  static RoutineHandle Start(Routine routine, const Referable* owner);
  static void StopAll(const Referable* owner);
  static void Run(Routine::Phase phase);
  static void Clear();
};

}  // namespace engine
