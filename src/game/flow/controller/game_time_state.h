// What the level's game time keeps between frames: the running changes of time and the scales they add up
// to, the rumble under way, and the watch over a phone's frame rate.
#pragma once

#include "game/flow/run/time_slow.h"

namespace game {

struct GameTimeState {
  // Watches the frame rate of a phone.
  struct FrameRateWatch {
    std::array<float, 180> recentDeltaTimes{};
    size_t recentDeltaTimesIndex = 0;
    float timeFromLastOptimizeFixedFrameRate = 0;
  };

  // Sets the engine's time scale and the physics step that follows it, and keeps the scales.
  void ApplyTimeScales(TimeSlowStack::Scales scales);
  // Normal time, leaving the tasks as they are.
  void ResetTimeScaleKeepingTasks();
  // Stops the rumble once its time is over.
  void CheckViabrate();

  TimeSlowStack timeSlows;
  std::vector<TimeSlowTask> recentSlows;
  float timeSlowCheckDuaration = 3;  // seconds
  float globalTimeScale = 1;
  float playerTeamTimeScale = 1;
  FrameRateWatch frameRate;
  int shouldCheckedGraphicsPerformance = -1;  // Checks of the frame rate made so far; negative once over.
  float lastVibratePower = 0;
  float timeViabrateGamePad = -1;  // seconds of rumble left
};

}  // namespace game
