#pragma once

#include "game/prelude.h"

namespace game {

// Waits for tasks. Each is advanced once a frame, at the end of the game's update, and its waiter resumes
// at once when it is over. When a scene unloads they are all dropped, and their waiters with them.
namespace AsyncHelper {

struct TaskBase;

// What a wait answers: await it, or keep it to cancel the wait. An error in a condition reaches the waiter.
template <class T = void>
class AsyncHandle : public Task<T> {
 public:
  AsyncHandle() = default;
  AsyncHandle(Task<T> task, std::weak_ptr<TaskBase> frameTask)
      : Task<T>(std::move(task)), frameTask(std::move(frameTask)) {}

  // Drops the wait, which then never completes. False when it is no longer pending.
  bool Cancel() const;

 private:
  std::weak_ptr<TaskBase> frameTask;
};

// Stands still while the time scale is 0.
AsyncHandle<> DelayAsync(float seconds);
AsyncHandle<> DelayRealtimeAsync(float seconds);
AsyncHandle<> DelayFrameAsync(int frameCount = 1);
AsyncHandle<> WaitAsync(std::function<bool()> condition);
// Answers false when the time runs out first.
AsyncHandle<bool> WaitAsync(std::function<bool()> condition, float timeout, bool realtime);
AsyncHandle<> WaitAllAsync(std::vector<Task<>> tasks);
// Takes the routine one step further each frame, whatever it waits for.
AsyncHandle<> StartSimpleCoroutineAsync(Routine routine);

// These two run on the game's host component, so they outlast the scene.
Task<> StartCoroutineAsync(Routine routine);
RoutineHandle WaitTask(Task<> task);

// These two return only when the work is done.
void BlockWait(const Task<>& task);
void BlockWaitSimpleCoroutine(Routine routine);

void DispatchTasks();
void ClearTasks();
bool CancelTask(const TaskBase* task);

template <class T>
bool AsyncHandle<T>::Cancel() const {
  return CancelTask(frameTask.lock().get());
}

}  // namespace AsyncHelper

using AsyncHelper::AsyncHandle;

}  // namespace game
