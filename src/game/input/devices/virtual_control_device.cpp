/*
 * Copies the state of the on-screen sticks and the touched commands into currentInput, and names a
 * command by its text and kind for hints.
 */
#include "game/input/devices/virtual_control_device.h"

#include "game/input/input_controller.h"
#include "game/input/touch/touch_input_controller.h"
#include "generated/ml_key.h"

namespace game {

bool VirtualControlDevice::GetRawInput(InputSet set) {
  // Outside the Game set the left stick is written as zero.
  currentInput.SetAxis(InputCmd::AxisLeft, set == InputSet::Game ? TouchInputController::AxisL() : Vec2());
  currentInput.SetAxis(InputCmd::AxisRight, TouchInputController::AxisR());
  // Starts at 1 because entry 0 belongs to None.
  for (size_t cmd = 1; cmd < InputDefines::kCmdLimit; ++cmd)
    currentInput.SetButton(static_cast<InputCmd>(cmd), cmdTouch[cmd]);
  return currentInput.IsActive(set);
}

void VirtualControlDevice::GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const {
  const MLKey kind = InputDefines::IsAxis(target.cmd) ? MLKey::input_joystick : MLKey::input_button;
  list.push_back(
      {MultiLanguageExtension::MLConnect(InputController::GetCmdName({target.set, target.cmd}), kind)});
}

}  // namespace game
