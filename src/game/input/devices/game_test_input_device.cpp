/*
 * Plays scripted button and axis tasks into currentInput as if a player made them. The public
 * calls only add or remove tasks; GetRawInput ages them by the real time since its last call and
 * applies those of the requested set. Tasks of other sets age as well.
 */
#include "game/input/devices/game_test_input_device.h"

namespace game {

bool GameTestInputDevice::GetRawInput(InputSet set) {
  const double now = Clock::RealTime();
  const auto step = static_cast<float>(now - std::exchange(lastTime, now));

  // Expiry is tested before the timer advances, so a task with a positive time is applied at least
  // once, however long the frame.
  std::erase_if(axisTasks, [](const AxisTask& task) { return task.timer >= task.time; });
  for (AxisTask& task : axisTasks) {
    task.timer += step;
    // Tasks on one axis add up, which relies on currentInput having been cleared by
    // SwapInputBuffer.
    if (InputDefines::GetInputSet(task.cmd) == set)
      currentInput.SetAxis(task.cmd, currentInput.Axis(task.cmd) + task.value);
  }

  std::erase_if(buttonTasks, [](const ButtonTask& task) { return task.timer >= task.time1 + task.time2; });
  for (ButtonTask& task : buttonTasks) {
    // With 0.1 down, 0.2 up and frames of 0.04 seconds, the button is down in the calls that start
    // at 0, 0.04 and 0.08.
    if (task.timer < task.time1 && InputDefines::GetInputSet(task.cmd) == set)
      currentInput.SetButton(task.cmd, true);
    task.timer += step;
  }
  return currentInput.IsActive(set);
}

void GameTestInputDevice::GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const {
  list.push_back({EnumText(target.cmd)});
}

void GameTestInputDevice::ClickCmd(InputCmd cmd, float downTime, float upTime) {
  buttonTasks.push_back({cmd, downTime, upTime});
}

bool GameTestInputDevice::TryClickCmd(InputCmd cmd, float downTime, float upTime) {
  if (HasExecutingCmd(cmd, false, true)) return false;
  ClickCmd(cmd, downTime, upTime);
  return true;
}

void GameTestInputDevice::HoldCmd(InputCmd cmd) {
  // The infinite time is what marks a hold for Matches.
  if (!HasExecutingCmd(cmd, true, false)) buttonTasks.push_back({cmd, kInfinity, 0});
}

bool GameTestInputDevice::HasExecutingCmd(InputCmd cmd, bool includeHolds, bool includeClicks) const {
  return std::ranges::any_of(
      buttonTasks, [&](const ButtonTask& task) { return task.Matches(cmd, includeHolds, includeClicks); });
}

void GameTestInputDevice::RemoveExecutingCmd(InputCmd cmd, bool includeHolds, bool includeClicks) {
  std::erase_if(buttonTasks,
                [&](const ButtonTask& task) { return task.Matches(cmd, includeHolds, includeClicks); });
}

void GameTestInputDevice::SetAxis(InputCmd cmd, Vec2 value) {
  // Without this the old and new values would be summed. Taps have a finite time and stay.
  ResetAxis(cmd);
  axisTasks.push_back({cmd, value, kInfinity});
}

void GameTestInputDevice::ResetAxis(InputCmd cmd) {
  std::erase_if(axisTasks, [&](const AxisTask& task) { return task.cmd == cmd && task.time == kInfinity; });
}

void GameTestInputDevice::Clear() {
  axisTasks.clear();
  buttonTasks.clear();
}

}  // namespace game
