/*
 * Keeps the press history of each command of an input set. InputSetStatus creates one record per
 * button and per axis direction, and Update feeds a sample into a record and notes when the state
 * flips.
 */
#include "game/input/controller/action_record.h"

#include "engine/core/clock.h"

namespace game {

void ActionRecord::Update(double time, bool state, bool ignoreTurnDown, bool log) {
  lastState = std::exchange(currentState, state);
  timeNow = time;
  if (lastState == state) return;
  // Runs only on a flip, and before the log line reads the times. A press at 2.0 and a release at
  // 2.5 leave timeBeforeLast at 2.0, so the press lasted 0.5.
  timeBeforeLast = std::exchange(timeLast, time);
  if (state) {
    consumedTurnActive = ignoreTurnDown;
    if (log) LogInfo("{} IsTurnActive {:.2f}", Clock::UnscaledTime(), time);
  } else {
    consumedTurnDeactive = false;
    if (log) LogInfo("{} IsTurnDeactive {:.2f} {:.4f}", Clock::UnscaledTime(), time, LatestStayActiveTime());
  }
}

InputSetStatus::InputSetStatus(InputSet set) {
  for (const InputCmd cmd : InputDefines::AxisCmds(set)) axisStatuses.push_back({cmd});
  for (const InputCmd cmd : InputDefines::ButtonCmds(set)) buttonActions.push_back({cmd});
}

ActionRecord* InputSetStatus::Button(InputCmd cmd) {
  const auto found = std::ranges::find(buttonActions, cmd, &ButtonStatus::cmd);
  return found == buttonActions.end() ? nullptr : &found->action;
}

const InputSetStatus::AxisStatus* InputSetStatus::Axis(InputCmd cmd) const {
  const auto found = std::ranges::find(axisStatuses, cmd, &AxisStatus::cmd);
  return found == axisStatuses.end() ? nullptr : &*found;
}

// Both samples get the same state, so no press or release shows up, and both consumed flags return
// to true.
void InputSetStatus::ResetRecords(bool defaultState) {
  for (ButtonStatus& button : buttonActions) button.action.Reset(defaultState);
  for (AxisStatus& axis : axisStatuses) {
    for (ActionRecord& direction : axis.directionActions) direction.Reset(defaultState);
  }
}

void InputSetStatus::Reset() {
  ResetRecords(false);
  for (AxisStatus& axis : axisStatuses) axis.value = {};
}

}  // namespace game
