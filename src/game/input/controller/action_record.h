#pragma once

#include "game/foundation/types/input_cmd.h"

namespace game {

// The history of one button or axis direction: its last two samples, when it last changed, and whether
// somebody has acted on that. Times are real seconds.
struct ActionRecord {
  bool IsActive() const { return currentState; }
  bool IsDeactive() const { return !currentState; }
  bool IsTurnActive() const { return currentState && !lastState; }
  bool IsTurnDeactive() const { return !currentState && lastState; }
  bool IsStayActive() const { return currentState && lastState; }
  bool IsStayDeactive() const { return !currentState && !lastState; }

  // In the present state, whichever it is.
  float StayActiveTime() const { return static_cast<float>(timeNow - timeLast); }
  float StayDeactiveTime() const { return StayActiveTime(); }
  // The length of the present or the latest press, and of the pause.
  float LatestStayActiveTime() const { return currentState ? StayActiveTime() : PreviousStateTime(); }
  float LatestStayDeactiveTime() const { return currentState ? PreviousStateTime() : StayActiveTime(); }
  // Since the latest press, and since the latest release.
  float LatestTurnActiveToNowTime() const {
    return static_cast<float>(timeNow - (currentState ? timeLast : timeBeforeLast));
  }
  float LatestTurnDeactiveToNowTime() const {
    return static_cast<float>(timeNow - (currentState ? timeBeforeLast : timeLast));
  }
  float PreviousStateTime() const { return static_cast<float>(timeLast - timeBeforeLast); }
  // When the latest press began, or when it ended.
  double TurnActiveTimePoint() const { return timeLast; }
  double TurnDeactiveTimePoint() const { return timeLast; }
  bool ConsumedTurnActive() const { return consumedTurnActive; }
  bool ConsumedTurnDeactive() const { return consumedTurnDeactive; }

  // With `ignoreTurnDown` a new press is born consumed. With `log` a press and a release are written down.
  void Update(double time, bool state, bool ignoreTurnDown, bool log = false);
  void Reset(bool defaultState) { *this = {.lastState = defaultState, .currentState = defaultState}; }
  void ConsumeTurnActive() { consumedTurnActive = true; }
  void ConsumeTurnDeactive() { consumedTurnDeactive = true; }

  bool lastState = false;
  bool currentState = false;
  bool consumedTurnActive = true;
  bool consumedTurnDeactive = true;
  double timeBeforeLast = 0;
  double timeLast = 0;
  double timeNow = 0;
};

// The records of every command of one input set.
struct InputSetStatus {
  struct AxisStatus {
    InputCmd cmd;
    Vec2 value{};
    std::array<ActionRecord, InputDefines::kDirectionCount> directionActions{};
  };
  struct ButtonStatus {
    InputCmd cmd;
    ActionRecord action{};
  };

  explicit InputSetStatus(InputSet set);

  // Null for a command of another set.
  ActionRecord* Button(InputCmd cmd);
  const ActionRecord* Button(InputCmd cmd) const { return const_cast<InputSetStatus*>(this)->Button(cmd); }
  const AxisStatus* Axis(InputCmd cmd) const;

  // Leaves the axis values.
  void ResetRecords(bool defaultState);
  void Reset();

  std::vector<AxisStatus> axisStatuses;
  std::vector<ButtonStatus> buttonActions;
};

}  // namespace game
