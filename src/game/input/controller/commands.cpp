/*
 * Answers whether a command was pressed, held or released, from the ActionRecords and axis values
 * that ProcessRawInput() refreshes for the current input set. A command that the current status
 * does not hold yields false, -1, 0 or a zero vector, so callers need no lookup of their own.
 * Consuming marks a press or a release as used up, and GetCmdDown(), GetCmdUp() and the two time
 * queries then ignore it.
 */
#include "game/input/devices/keyboard_device.h"
#include "game/input/input_controller.h"

namespace game {

// A time of 0 accepts a press only in the frame it happens. A positive time also accepts an older
// one: with 0.2, a press 0.15 old still counts until something consumes it.
bool InputController::GetCmdDown(InputCmd cmd, float time) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  if (!record || record->consumedTurnActive) return false;
  return time == 0 ? record->IsTurnActive() : record->LatestTurnActiveToNowTime() <= time;
}

bool InputController::GetCmdUp(InputCmd cmd, float time) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  if (!record || record->consumedTurnDeactive) return false;
  return time == 0 ? record->IsTurnDeactive() : record->LatestTurnDeactiveToNowTime() <= time;
}

bool InputController::GetCmdStayPressing(InputCmd cmd) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  return record && record->IsStayActive();
}

bool InputController::GetCmdPressDownOrPressing(InputCmd cmd) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  return record && record->IsActive();
}

// The -1 means no usable press. Test for a negative result before comparing, since -1 would also
// pass a check such as <= 0.2.
float InputController::GetCmdDownTime(InputCmd cmd) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  return record && !record->consumedTurnActive ? record->LatestTurnActiveToNowTime() : -1;
}

float InputController::GetCmdUpTime(InputCmd cmd) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  return record && !record->consumedTurnDeactive ? record->LatestTurnDeactiveToNowTime() : -1;
}

float InputController::GetCmdRealDownTime(InputCmd cmd) const {
  const ActionRecord* record = CurrentStatus().Button(cmd);
  return record ? record->StayActiveTime() : -1;
}

int InputController::GetCmdClickOrHold(InputCmd cmd, float holdTime) {
  ActionRecord* record = CurrentStatus().Button(cmd);
  if (!record) return 0;
  const bool isHeld = record->IsActive() && record->StayActiveTime() > holdTime;
  if (!isHeld && !record->IsTurnDeactive()) return 0;
  record->ConsumeTurnActive();
  // The release is used up as well as the press, so GetCmdDown() and GetCmdUp() do not report the
  // same click again.
  record->ConsumeTurnDeactive();
  return isHeld ? 2 : 1;
}

void InputController::ConsumeCmd(InputCmd cmd, bool includeSame) {
  ActionRecord* record = CurrentStatus().Button(cmd);
  if (!record) return;
  record->ConsumeTurnActive();
  if (includeSame && currentDevice == keyboardDevice) {
    if (const auto same = keyboardDevice->FindSameBinding(currentSet, cmd)) {
      // Passing false keeps this to one level; commands that share a key would otherwise consume
      // each other without end.
      for (const InputCmd other : *same) ConsumeCmd(other, false);
    }
  }
}

void InputController::ConsumeCmdUp(InputCmd cmd) {
  if (ActionRecord* record = CurrentStatus().Button(cmd)) record->ConsumeTurnDeactive();
}

Vec2 InputController::GetAxis(InputCmd axis) const {
  const auto* status = CurrentStatus().Axis(axis);
  return status ? status->value : Vec2();
}

Vec2 InputController::GetAxisDirection(InputCmd axis, float deadZone) const {
  return Normalized(GetAxisOutOfDeadZone(axis, deadZone));
}

Vec2 InputController::GetAxisOutOfDeadZone(InputCmd axis, float deadZone) const {
  const Vec2 value = GetAxis(axis);
  // Compares squares to avoid a root. With a dead zone of 0.2, (0.1, 0.1) gives 0.02 < 0.04 and
  // becomes zero; a value outside is returned as it is, not rescaled.
  return LengthSquared(value) < Square(deadZone) ? Vec2() : value;
}

bool InputController::GetAxisDown(InputCmd axis, CmdAxisDirection direction) const {
  const auto* status = CurrentStatus().Axis(axis);
  if (!status) return false;
  if (direction == CmdAxisDirection::None)
    return std::ranges::any_of(status->directionActions, &ActionRecord::IsTurnActive);
  return status->directionActions[InputDefines::ToIndex(direction)].IsTurnActive();
}

// The returned list is a member that the next call refills, so copy it to keep it longer.
const std::vector<InputCmd>& InputController::GetCurrentUnconsumedCmds() {
  currentUnconsumedCmds.clear();
  for (const auto& [cmd, action] : CurrentStatus().buttonActions) {
    if (!action.IsStayDeactive() && !action.consumedTurnActive) currentUnconsumedCmds.push_back(cmd);
  }
  return currentUnconsumedCmds;
}

void InputController::ClearAllCmds() {
  for (InputSetStatus* status : {&gameStatus, &uiStatus}) {
    for (auto& button : status->buttonActions) button.action.ConsumeTurnActive();
  }
}

void InputController::ChangeInputSet(InputSet set) {
  currentSet = set;
  CurrentStatus().Reset();
  // Stays set until the next ProcessRawInput(), which then treats buttons that are down as held
  // across the change.
  changingInputSet = true;
  TryUpdateCursor();
}

}  // namespace game
