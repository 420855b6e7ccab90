// A per-tag call throttle: at most LimitCounts calls in a window of DetectTimes; one more locks the tag, for
// a time that grows by DeltaTimes with each lock until a complete reset. All times are milliseconds of
// GetTime.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"

namespace sdk {

ENGINE_ENUM(ReFreshThrottleType, Current = 0, Complete = 1);

struct ThrottleConfig {
  std::string Tag;
  int DetectTimes = 0;
  int LimitCounts = 0;
  int LockTimes = 0;
  int DeltaTimes = 0;
  int HasLockedCounts = 0;
  int CurrentCounts = 0;
  int LastLockedTime = 0;
  bool IsLocked = false;
  int CurrentLifeStartTime = -1;
  int BaseLockTime = 0;
};

class ThrottleUtils {
 public:
  // Replaces any rule of the same tag.
  static void AddThrottleMethod(ThrottleConfig config);
  // Counts one call; true for a tag without a rule.
  static bool CanExecute(std::string_view tag);
  static void ReFreshThrottleMethod(std::string_view tag, ReFreshThrottleType freshThrottleType);
  static void StartNewLife(ThrottleConfig& config);
  static void RemoveThrottleMethod(std::string_view tag);
  // Starts new windows; the agent hub calls it on every physics step.
  static void Update();
  // The engine's unscaled time since start, in milliseconds.
  static int GetTime();

  // For tests: a clock of their own; none goes back to the engine's.
  static void SetClock(std::function<int()> now);
  static const ThrottleConfig* Find(std::string_view tag);
  static void Clear();
};

}  // namespace sdk
