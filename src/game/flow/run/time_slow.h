#pragma once

#include "game/foundation/types/flow_types.h"
#include "game/prelude.h"

namespace game {

// One step of a change of game time, which another may follow. Its times are real seconds.
struct TimeSlowTask {
  static constexpr float kUntilEnded = -1;

  float GetCurrentTimeScale() const;
  // Each sets the follow-up, which has the same type, and answers it.
  TimeSlowTask& Append(float nextScale, float nextDuration, TimeSlowMode nextMode = TimeSlowMode::Default);
  TimeSlowTask& AppendFadeTo(float toScale, float nextDuration,
                             TimeSlowMode nextMode = TimeSlowMode::Default);
  void AppendPause() { Append(0, kUntilEnded, mode); }

  TimeSlowType type = TimeSlowType::None;
  float scale = 1;
  float duration = kUntilEnded;
  TimeSlowMode mode = TimeSlowMode::Default;
  std::function<void()> OnEnd{};  // When it expires; not when it is ended or overridden.
  bool ignorePlayerTeam = false;
  float scaleFrom = -1;  // Of a fade; negative for a constant step.
  float goneTime = 0;
  std::shared_ptr<TimeSlowTask> next{};
};

// The running changes of game time, and the two scales that they add up to.
class TimeSlowStack {
 public:
  struct Scales {
    float world = 1;
    float playerTeam = 1;
  };

  void Start(std::shared_ptr<TimeSlowTask> task);
  void End(TimeSlowType type);
  void Clear();
  // The tasks' callbacks may start, end and clear tasks.
  void Advance(float realSeconds);

  // Running or suspended.
  bool Holds(const TimeSlowTask& task) const;
  bool AnyRunning() const { return !timeSlowTasks.empty(); }
  Scales Combine() const;

 private:
  using Tasks = std::vector<std::shared_ptr<TimeSlowTask>>;

  void Expire(const std::shared_ptr<TimeSlowTask>& task);
  void ResumeIfSuspendedBy(TimeSlowType type);
  void ResumeSuspended();

  Tasks timeSlowTasks;
  Tasks timeSlowSuspends;
  Tasks advancing;  // Reused by Advance.
};

}  // namespace game
