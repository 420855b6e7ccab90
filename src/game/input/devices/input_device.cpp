/*
 * Decides whether a frame's input counts as use of the device, and turns the buffers over between
 * frames.
 */
#include "game/input/devices/input_device.h"

namespace game {

bool InputDeviceBase::RawInputData::IsActive(InputSet set) const {
  const float threshold =
      set == InputSet::UI ? InputDefines::AxisActiveValue_UI : InputDefines::AxisActiveValue_Game;
  return std::ranges::any_of(axisValues,
                             [&](Vec2 axis) { return LengthSquared(axis) > Square(threshold); }) ||
         std::ranges::find(buttonsState, ButtonState::Down) != buttonsState.end();
}

void InputDeviceBase::SwapInputBuffer(InputSet currentSet) {
  std::swap(lastInput, currentInput);
  currentInput.Clear();
  // Set after Clear, which puts it back to None.
  currentInput.inputSet = currentSet;
}

}  // namespace game
