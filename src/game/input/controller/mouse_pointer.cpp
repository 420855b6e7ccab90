#include "engine/platform/devices.h"
#include "engine/ui/ui_events.h"
#include "game/input/devices/keyboard_device.h"
#include "game/input/input_controller.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

// Where the UI sees a hidden pointer, so that it hovers over nothing.
const Vec2 kOffScreen(-10000);

}  // namespace

bool InputController::IsUsingMouseControlDirection() const {
  return currentDevice == keyboardDevice && keyboardDevice->setting->mouseControlDirection;
}

void InputController::SetMouseInputActive(bool enable) {
  Mouse::SetCursorVisible(enable);
  UIEvents::OverridePointerPosition(enable ? std::nullopt : std::optional(kOffScreen));
}

void InputController::SetMouseState(MouseState state) {
  mouseState = state;
  mouseSleepTimer = 0;
  SetMouseInputActive(state != MouseState::Off);
}

void InputController::TryUpdateCursor() const {
  UIController::SetCursor(IsUsingMouseControlDirection() && currentSet == InputSet::Game
                              ? CursorType::Crosshair
                              : CursorType::Arrow);
}

void InputController::CheckMouse() {
  if (std::exchange(needResetMouseActive, false)) {
    SetMouseInputActive(IsUsingMouse());
    TryUpdateCursor();
  }
  const bool moved = !Approximately(std::exchange(lastMousePos, Mouse::Position()), Mouse::Position());
  if (moved || Mouse::WentDown(0)) return SetMouseState(MouseState::Using);

  mouseSleepTimer += Clock::UnscaledDeltaTime();
  if (mouseState == MouseState::Droping && mouseSleepTimer > MouseDropTime) SetMouseState(MouseState::Off);
  if (mouseState == MouseState::Using && mouseSleepTimer > MouseSleepTime) SetMouseState(MouseState::Showing);
}

void InputController::CheckMouseOnDeviceOutputting(const InputDeviceBase& device) {
  if (&device == keyboardDevice.get() && keyboardDevice->setting->mouseControlDirection) {
    SetMouseState(MouseState::Showing);
  } else if (IsUsingMouse() && device.DeviceType() != InputDeviceType::Virtual) {
    SetMouseState(MouseState::Droping);
  }
}

}  // namespace game
