/*
 * Turns delays, conditions and routines into awaitable tasks, kept in one shared list that
 * DispatchTasks advances. A factory adds a task and returns a handle on its result; a later pass
 * steps the task, and finishing it resumes the waiters from inside that pass. Cancelling or
 * clearing takes tasks off the list and drops their waiters instead. StartCoroutineAsync and
 * WaitTask bypass the list and run on the game host's routines.
 */
#include "game/foundation/async_helper.h"

#include "game/flow/game_host_component.h"
#include "game/foundation/game_state.h"

namespace game::AsyncHelper {

// One wait, advanced once a frame until it is over.
struct TaskBase {
  virtual ~TaskBase() = default;
  virtual void Update() = 0;
  virtual bool IsDone() const = 0;
  // Completes it with the error, which reaches its waiter.
  virtual void SetException(std::exception_ptr error) = 0;
  // Its waiters are let go of without resuming.
  virtual void Drop() = 0;

  // Passes are numbered from 1, so the initial 0 marks a task as not yet advanced, even one added
  // in the middle of a pass.
  int lastPass = 0;  // The dispatch that last advanced it.
};

namespace {

template <class T>
struct TypedTask : TaskBase {
  using Result = T;

  // The result is shared with the handles and can outlive the task, so a task destroyed while
  // pending has to release its waiters here.
  ~TypedTask() override { state->Drop(); }

  bool IsDone() const override { return state->status != TaskState::Status::Pending; }
  // The first outcome stands: an error that arrives after completion is discarded.
  void SetException(std::exception_ptr error) override {
    if (IsDone()) return;
    state->error = std::move(error);
    state->Complete();
  }
  void Drop() override { state->Drop(); }

  // The value is stored before Complete, because waiters may read it as soon as they resume. Void
  // tasks pass no arguments.
  template <class... Value>
  void Finish(Value&&... value) {
    if (IsDone()) return;
    state->value.emplace(std::forward<Value>(value)...);
    state->Complete();
  }

  std::shared_ptr<TaskResult<T>> state = std::make_shared<TaskResult<T>>();
};

struct SimpleCoroutineTask final : TypedTask<void> {
  explicit SimpleCoroutineTask(Routine ie) : ie(std::move(ie)) {}
  void Update() override {
    if (!ie.Step()) Finish();
  }
  Routine ie;
};

struct DelayTask final : TypedTask<void> {
  DelayTask(float time, bool isRealTime) : time(time), isRealTime(isRealTime) {}
  // The comparison is strict: a delay of 0.05 with steps of 0.02 leaves 0.03, 0.01, then -0.01,
  // and finishes on the third pass. While the chosen clock stands still, so does the delay.
  void Update() override {
    time -= isRealTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
    if (time < 0) Finish();
  }
  float time;
  bool isRealTime;
};

struct DelayFrameTask final : TypedTask<void> {
  explicit DelayFrameTask(int targetFrame) : targetFrame(targetFrame) {}
  void Update() override {
    if (Clock::FrameCount() >= targetFrame) Finish();
  }
  int targetFrame;
};

struct ConditionTask final : TypedTask<void> {
  explicit ConditionTask(std::function<bool()> condition) : condition(std::move(condition)) {}
  void Update() override {
    if (condition()) Finish();
  }
  std::function<bool()> condition;
};

struct TimeoutConditionTask final : TypedTask<bool> {
  TimeoutConditionTask(std::function<bool()> condition, float timeout, bool realtime)
      : condition(std::move(condition)), timeout(timeout), realtime(realtime) {}
  // The condition is tested before the time, so it wins on the very pass that reaches the timeout.
  // A timeout of 0 still gets one test before the result becomes false.
  void Update() override {
    if (condition()) return Finish(true);
    time += realtime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
    if (time >= timeout) Finish(false);
  }
  std::function<bool()> condition;
  float timeout;
  bool realtime;
  float time = 0;
};

// Only pending or not is looked at, so a failed task counts as over and its error is not passed
// on. An empty vector finishes on the first pass.
struct WaitAllTask final : TypedTask<void> {
  explicit WaitAllTask(std::vector<Task<>> tasks) : tasks(std::move(tasks)) {}
  void Update() override {
    // A dropped task will never finish, so it counts as over, as a cancelled one does.
    if (std::ranges::none_of(tasks, &Task<>::IsPending)) Finish();
  }
  std::vector<Task<>> tasks;
};

struct Pending {
  std::vector<std::shared_ptr<TaskBase>> tasks;
  int removals = 0;  // Counts every removal that a dispatch did not make itself.
  int passes = 0;
};

Pending& State() {
  static Pending pending;
  return pending;
}

// The task is only queued here; its first step comes from a dispatch. The handle is built first
// because the push moves the pointer away.
template <class Kind, class... Args>
AsyncHandle<typename Kind::Result> AddTask(Args&&... args) {
  auto task = std::make_shared<Kind>(std::forward<Args>(args)...);
  AsyncHandle<typename Kind::Result> handle(Task<typename Kind::Result>(task->state), task);
  State().tasks.push_back(std::move(task));
  return handle;
}

Routine CoroutineBridge(Routine routine, TaskSource<> done) {
  co_await GameState::Host().StartRoutine(std::move(routine));
  done.Complete();
}

Routine IE_CheckComplete(Task<> task) {
  while (task.IsPending()) co_await NextFrame{};
}

}  // namespace

AsyncHandle<> DelayAsync(float seconds) { return AddTask<DelayTask>(seconds, false); }
AsyncHandle<> DelayRealtimeAsync(float seconds) { return AddTask<DelayTask>(seconds, true); }
// The target is an absolute frame: 3 frames requested at frame 100 finish on the first pass at
// frame 103 or later.
AsyncHandle<> DelayFrameAsync(int frameCount) {
  return AddTask<DelayFrameTask>(Clock::FrameCount() + frameCount);
}
AsyncHandle<> WaitAsync(std::function<bool()> condition) {
  return AddTask<ConditionTask>(std::move(condition));
}
AsyncHandle<bool> WaitAsync(std::function<bool()> condition, float timeout, bool realtime) {
  return AddTask<TimeoutConditionTask>(std::move(condition), timeout, realtime);
}
AsyncHandle<> WaitAllAsync(std::vector<Task<>> tasks) { return AddTask<WaitAllTask>(std::move(tasks)); }
AsyncHandle<> StartSimpleCoroutineAsync(Routine routine) {
  return AddTask<SimpleCoroutineTask>(std::move(routine));
}

// The bridge gets its own copy of the source and completes it after the host has run the routine
// to its end; the returned task watches the same result.
Task<> StartCoroutineAsync(Routine routine) {
  TaskSource<> done;
  GameState::Host().StartRoutine(CoroutineBridge(std::move(routine), done));
  return done.GetTask();
}

RoutineHandle WaitTask(Task<> task) {
  return GameState::Host().StartRoutine(IE_CheckComplete(std::move(task)));
}

// Each turn advances the whole list, so other tasks progress and their waiters may resume before
// this returns.
void BlockWait(const Task<>& task) {
  while (task.IsPending()) DispatchTasks();
}

// Runs every step back to back within this call, with no frame passing between them.
void BlockWaitSimpleCoroutine(Routine routine) {
  while (routine.Step()) {
  }
}

// Waiters resume inside the pass and may add, cancel or clear tasks, the running one too. So the running
// task is held for its step and found again by identity, and each task is advanced at most once a pass.
void DispatchTasks() {
  Pending& pending = State();
  const int pass = ++pending.passes;
  size_t index = 0;
  while (index < pending.tasks.size()) {
    const std::shared_ptr<TaskBase> task = pending.tasks[index];
    // Taken before the step, so that a cancel or clear made during it shows up as a difference
    // afterwards.
    const int removals = pending.removals;
    task->lastPass = pass;
    if (!task->IsDone()) {
      try {
        task->Update();
      } catch (...) {
        // An exception from the step goes to this task's own waiter, and the pass carries on with
        // the others.
        task->SetException(std::current_exception());
      }
    }
    if (removals == pending.removals) {
      // Only additions, at the end: the task is where it was.
      if (task->IsDone())
        pending.tasks.erase(pending.tasks.begin() + static_cast<ptrdiff_t>(index));
      else
        ++index;
      continue;
    }
    if (task->IsDone()) std::erase(pending.tasks, task);
    // Positions may have shifted, so the scan restarts at the front for a task this pass has not
    // reached. With A, B, C listed, if B cancels A and stays pending, C is now at 1 and is found
    // there, where moving on to 2 would skip it. If none is left, the index equals the size and
    // the loop ends.
    const auto next =
        std::ranges::find_if(pending.tasks, [&](const auto& each) { return each->lastPass != pass; });
    index = static_cast<size_t>(next - pending.tasks.begin());
  }
}

void ClearTasks() {
  Pending& pending = State();
  ++pending.removals;
  // The list is emptied before the drops, so a task added while they run lands in the new list and
  // is kept.
  const auto dropped = std::exchange(pending.tasks, {});
  for (const auto& task : dropped) task->Drop();
}

bool CancelTask(const TaskBase* task) {
  if (!task) return false;
  Pending& pending = State();
  // The pointer is only compared, not followed, so a task that has already left the list simply
  // gives false.
  const auto found = std::ranges::find(pending.tasks, task, &std::shared_ptr<TaskBase>::get);
  if (found == pending.tasks.end()) return false;
  // Keeps the task alive past the erase, which may release its last other owner before Drop is
  // called.
  const std::shared_ptr<TaskBase> cancelled = *found;
  pending.tasks.erase(found);
  ++pending.removals;
  cancelled->Drop();
  return true;
}

}  // namespace game::AsyncHelper
