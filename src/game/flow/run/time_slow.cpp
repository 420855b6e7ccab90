/*
 * Keeps a list of running time-scale changes and a list of suspended ones, and turns the running
 * ones into one scale for the world and one for the player's team. Start places a task by its
 * mode, Advance ages the running tasks by real seconds and hands those that run out to Expire,
 * which swaps in the follow-up, and Combine reads the result. Suspended tasks neither age nor
 * count until they are moved back.
 */
#include "game/flow/run/time_slow.h"

#include <algorithm>
#include <array>
#include <optional>

namespace game {
namespace {

constexpr size_t kTimeSlowTypes = static_cast<size_t>(TimeSlowType::System) + 1;

bool Contains(const std::vector<std::shared_ptr<TimeSlowTask>>& tasks, const TimeSlowTask* task) {
  return std::ranges::any_of(tasks, [task](const auto& each) { return each.get() == task; });
}

void Remove(std::vector<std::shared_ptr<TimeSlowTask>>& tasks, const TimeSlowTask* task) {
  std::erase_if(tasks, [task](const auto& each) { return each.get() == task; });
}

}  // namespace

// A fade runs in a straight line: from 0.2 to 1 over 2 seconds, 0.5 seconds in gives 0.2 + 0.8 *
// 0.25 = 0.4. Without a positive duration a fade stands at its target from the start.
float TimeSlowTask::GetCurrentTimeScale() const {
  if (scaleFrom < 0) return scale;
  const float progress = duration > 0 ? std::clamp(goneTime / duration, 0.f, 1.f) : 1.f;
  return scaleFrom + (scale - scaleFrom) * progress;
}

// Replaces a follow-up set before. OnEnd and ignorePlayerTeam are not handed on, so a caller sets
// them on the returned task.
TimeSlowTask& TimeSlowTask::Append(float nextScale, float nextDuration, TimeSlowMode nextMode) {
  next = std::make_shared<TimeSlowTask>();
  next->type = type;
  next->scale = nextScale;
  next->duration = nextDuration;
  next->mode = nextMode;
  return *next;
}

TimeSlowTask& TimeSlowTask::AppendFadeTo(float toScale, float nextDuration, TimeSlowMode nextMode) {
  TimeSlowTask& fade = Append(toScale, nextDuration, nextMode);
  // Starts at the scale this step ends on, so the change has no jump.
  fade.scaleFrom = scale;
  return fade;
}

void TimeSlowStack::Start(std::shared_ptr<TimeSlowTask> task) {
  switch (task->mode) {
    case TimeSlowMode::OverrideSameType:
      // Has to come before the erase, which would remove the very task that shows that others are
      // suspended.
      ResumeIfSuspendedBy(task->type);
      std::erase_if(timeSlowTasks, [&](const auto& each) { return each->type == task->type; });
      break;
    case TimeSlowMode::SuspendAll:
      // Adds to those already suspended, so one resume brings back both lots.
      timeSlowSuspends.insert(timeSlowSuspends.end(), timeSlowTasks.begin(), timeSlowTasks.end());
      timeSlowTasks.clear();
      break;
    case TimeSlowMode::OverrideAll:
      timeSlowTasks.clear();
      timeSlowSuspends.clear();
      break;
    case TimeSlowMode::Default: break;
  }
  timeSlowTasks.push_back(std::move(task));
}

void TimeSlowStack::End(TimeSlowType type) {
  // Resumed tasks land in the running list, where the last erase catches those of this type.
  ResumeIfSuspendedBy(type);
  std::erase_if(timeSlowSuspends, [type](const auto& each) { return each->type == type; });
  std::erase_if(timeSlowTasks, [type](const auto& each) { return each->type == type; });
}

void TimeSlowStack::Clear() {
  timeSlowTasks.clear();
  timeSlowSuspends.clear();
}

void TimeSlowStack::Advance(float realSeconds) {
  // A callback may start, end or clear tasks: walk a copy, newest first, and pass over whatever has left the
  // running list since the walk began. The copy also keeps an expiring task alive through its callback.
  advancing = timeSlowTasks;
  for (auto it = advancing.rbegin(); it != advancing.rend(); ++it) {
    const std::shared_ptr<TimeSlowTask> task = *it;
    if (!Contains(timeSlowTasks, task.get())) continue;
    task->goneTime += realSeconds;
    // A negative duration runs until ended. Time past the end is dropped: a follow-up starts at 0
    // and first ages in the next Advance.
    if (task->duration >= 0 && task->goneTime > task->duration) Expire(task);
  }
  advancing.clear();
}

void TimeSlowStack::Expire(const std::shared_ptr<TimeSlowTask>& task) {
  if (task->OnEnd) {
    // A copy, since the callback may assign a new OnEnd to its task and so destroy the function
    // that is running.
    const std::function<void()> onEnd = task->OnEnd;
    onEnd();
  }
  // A callback that overrode or ended this task has had the last word over its follow-up too.
  if (!Contains(timeSlowTasks, task.get())) return;
  Remove(timeSlowTasks, task.get());
  // A chain of suspending steps holds the others back until its last one expires.
  const bool nextSuspends = task->next && task->next->mode == TimeSlowMode::SuspendAll;
  if (task->mode == TimeSlowMode::SuspendAll && !nextSuspends) ResumeSuspended();
  if (task->next) timeSlowTasks.push_back(task->next);
}

void TimeSlowStack::ResumeIfSuspendedBy(TimeSlowType type) {
  const bool suspends = std::ranges::any_of(timeSlowTasks, [type](const auto& each) {
    return each->type == type && each->mode == TimeSlowMode::SuspendAll;
  });
  if (suspends) ResumeSuspended();
}

void TimeSlowStack::ResumeSuspended() {
  // They kept their goneTime and go on from there, but now rank as the newest.
  timeSlowTasks.insert(timeSlowTasks.end(), timeSlowSuspends.begin(), timeSlowSuspends.end());
  timeSlowSuspends.clear();
}

bool TimeSlowStack::Holds(const TimeSlowTask& task) const {
  return Contains(timeSlowTasks, &task) || Contains(timeSlowSuspends, &task);
}

TimeSlowStack::Scales TimeSlowStack::Combine() const {
  // Within a type the strongest slowing counts; the types multiply. A type that no task holds counts as 1,
  // while one whose only task quickens time quickens it.
  std::array<std::optional<float>, kTimeSlowTypes> globalTimeSlowValues;
  std::array<std::optional<float>, kTimeSlowTypes> playerTimeSlowValues;
  const auto keepSmallest = [](std::optional<float>& kept, float scale) {
    kept = kept ? std::min(*kept, scale) : scale;
  };
  for (const auto& task : timeSlowTasks) {
    const size_t type = std::min(static_cast<size_t>(task->type), kTimeSlowTypes - 1);
    const float scale = task->GetCurrentTimeScale();
    keepSmallest(globalTimeSlowValues[type], scale);
    if (!task->ignorePlayerTeam) keepSmallest(playerTimeSlowValues[type], scale);
  }
  Scales scales;
  // Scales 0.5 and 0.3 of one type and 0.5 of another give 0.3 * 0.5 = 0.15.
  for (size_t type = 0; type < kTimeSlowTypes; ++type) {
    scales.world *= globalTimeSlowValues[type].value_or(1);
    scales.playerTeam *= playerTimeSlowValues[type].value_or(1);
  }
  return scales;
}

}  // namespace game
