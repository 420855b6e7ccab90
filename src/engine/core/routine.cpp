/*
 * Steps coroutines from wait to wait. Start puts a routine in the shared list and runs it to its
 * first wait; Run then goes through the list once per phase and resumes those whose wait is over.
 * Inside a coroutine, co_await goes through await_transform, which writes the wait that Advance
 * was given, or stores a nested routine that Advance then drives in its place. An error travels up
 * through the nested routines to the outermost, where Resume logs it and keeps it for handles.
 */
#include "engine/core/routine.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace engine {

// Shared by the scheduler's list and the handles, so a handle can still ask about a routine that
// has left the list.
struct RunningRoutine {
  void Resume();
  void Stop();

  Routine routine;
  Routine::Wait wait;
  AnyRef owner;
  // Stop leaves this in place, so that whoever awaits the handle still gets the error.
  std::exception_ptr error;
  bool resuming = false;
  bool ended = false;
};

namespace {

std::vector<std::shared_ptr<RunningRoutine>> started;
int physicsPass = 0;

}  // namespace

void RunningRoutine::Resume() {
  resuming = true;
  try {
    // Finished and Dropped both end the routine. Until the wait is over, the coroutine is not
    // touched.
    if (wait.IsOver() && routine.Advance(wait) != Routine::Progress::Waiting) ended = true;
  } catch (...) {
    error = std::current_exception();
    ended = true;
    LogException("routine");
  }
  resuming = false;
  if (ended) Stop();
}

void RunningRoutine::Stop() {
  ended = true;
  if (resuming) return;  // Its frame is on the stack; Resume comes back here.
  routine = {};
  wait = {};
  owner = {};
}

bool RoutineHandle::IsRunning() const { return running && !running->ended && !running->owner.IsExpired(); }

void RoutineHandle::Stop() const {
  // The copy keeps the routine's record alive, because destroying the frame may destroy this very
  // handle.
  if (const auto kept = running) kept->Stop();
}

void RoutineHandle::RethrowError() const {
  if (running && running->error) std::rethrow_exception(running->error);
}

bool Routine::Wait::IsOver() const {
  // All limits must be met together; those a wait does not use stay at 0 or empty.
  return Clock::state.frameCount >= earliestFrame && Clock::state.time >= scaledTime &&
         Clock::state.unscaledTime >= unscaledTime && physicsPass >= earliestPhysicsPass &&
         (!condition || condition());
}

Routine::Wait Routine::WaitInFrames(float scaledSeconds, float realSeconds) {
  // Even a wait of zero seconds lasts until the next frame. With the time at 2.0, half a second is
  // over in the first later frame whose time is at least 2.5.
  return {.earliestFrame = Clock::state.frameCount + 1,
          .scaledTime = scaledSeconds > 0 ? Clock::state.time + scaledSeconds : 0,
          .unscaledTime = realSeconds > 0 ? Clock::state.unscaledTime + realSeconds : 0};
}

Routine::~Routine() {
  if (frame) frame.destroy();
}

bool Routine::Step() {
  Wait ignored;
  return Advance(ignored) == Progress::Waiting;
}

// Drives the innermost routine first. When a nested one finishes, the loop resumes its parent at
// once, without losing a frame; when a nested one is dropped, the whole chain is.
Routine::Progress Routine::Advance(Wait& wait) {
  if (!frame || frame.done()) return Progress::Finished;
  promise_type& promise = frame.promise();
  while (true) {
    // Asked again on each turn, since the nested routine may have ended the object meanwhile.
    if (promise.self.IsExpired()) return Progress::Dropped;
    if (promise.nested) {
      try {
        const Progress progress = promise.nested.Advance(wait);
        if (progress != Progress::Finished) return progress;
      } catch (...) {
        // Kept until the parent resumes, where await_resume throws it at the co_await, so the
        // parent can catch it.
        promise.error = std::current_exception();
      }
      promise.nested = {};
      continue;
    }
    // Set before each resume, because the caller's Wait may be another one than last time, as in
    // Step.
    promise.wait = &wait;
    frame.resume();
    if (frame.done()) break;
    if (!promise.nested) return Progress::Waiting;
  }
  if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
  return Progress::Finished;
}

using Promise = Routine::promise_type;

void Promise::Awaiter::await_resume() const {
  if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
  // Emptying `awaited` keeps a later co_await from throwing the same error again.
  std::exchange(promise.awaited, {}).RethrowError();
}

Promise::Awaiter Promise::await_transform(NextFrame) { return await_transform(Seconds(0)); }

Promise::Awaiter Promise::await_transform(EndOfFrame) {
  *wait = {.phase = Phase::EndOfFrame};
  return {*this};
}

Promise::Awaiter Promise::await_transform(NextPhysicsStep) {
  // From inside a step, that is the step after it.
  *wait = {.phase = Phase::PhysicsStep, .earliestPhysicsPass = physicsPass + (Clock::InFixedStep() ? 1 : 0)};
  return {*this};
}

Promise::Awaiter Promise::await_transform(Seconds seconds) {
  *wait = WaitInFrames(seconds.length, 0);
  return {*this};
}

Promise::Awaiter Promise::await_transform(RealSeconds seconds) {
  *wait = WaitInFrames(0, seconds.length);
  return {*this};
}

Promise::Awaiter Promise::await_transform(Until until) {
  if (until.condition()) return {*this, true};
  *wait = WaitInFrames(0, 0);
  // The condition may read `this`, so it is not asked once the object has gone.
  wait->condition = [self = self, condition = std::move(until.condition)] {
    // Answering true ends the wait, so that Advance gets to see the lost object and drops the
    // routine.
    return self.IsExpired() || condition();
  };
  return {*this};
}

Promise::Awaiter Promise::await_transform(Routine routine) {
  nested = std::move(routine);
  // An empty routine must not suspend: Advance would find nothing nested and take it for a wait.
  return {*this, !nested};
}

Promise::Awaiter Promise::await_transform(RoutineHandle handle) {
  awaited = handle;
  *wait = {.condition = [handle] { return !handle.IsRunning(); }};
  return {*this, !handle.IsRunning()};
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Referable* owner) {
  auto running = std::make_shared<RunningRoutine>();
  running->routine = std::move(routine);
  running->owner = AnyRef(owner);
  // Listed before it first runs, so that it comes ahead of routines it starts, and StopAll can
  // already find it.
  started.push_back(running);
  running->Resume();
  return RoutineHandle(std::move(running));
}

// These loops go by index, because a routine, or a destructor in its frame, may start another.
void RoutineScheduler::StopAll(const Referable* owner) {
  for (size_t i = 0; i < started.size(); ++i) {
    if (started[i]->owner.Target() == owner) started[i]->Stop();
  }
}

void RoutineScheduler::Run(Routine::Phase phase) {
  // The count is taken once, so a routine started during this pass is first looked at in the next.
  for (size_t i = 0, count = started.size(); i < count; ++i) {
    RunningRoutine& running = *started[i];
    if (running.owner.IsExpired()) running.Stop();
    if (!running.ended && running.wait.phase == phase) running.Resume();
  }
  std::erase_if(started, [](const auto& running) { return running->ended; });
  // Counted after the pass: during step 7, a wait for the next step asks for 8, so this pass does
  // not end it.
  if (phase == Routine::Phase::PhysicsStep) ++physicsPass;
}

void RoutineScheduler::Clear() {
  for (size_t i = 0; i < started.size(); ++i) started[i]->Stop();
  started.clear();
}

}  // namespace engine
