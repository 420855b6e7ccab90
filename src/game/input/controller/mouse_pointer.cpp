/*
 * Decides when the mouse pointer is visible and whether the UI may react to it. Moving or clicking
 * puts the mouse in use, and a quiet spell brings it down to merely showing. Input from another
 * device starts a shorter path that ends with the pointer hidden. SetMouseState() ties the state,
 * its timer and the visibility together.
 */
#include "engine/platform/devices.h"
#include "engine/ui/ui_events.h"
#include "game/foundation/events/hud_events.h"
#include "game/input/controller/custom_input.h"
#include "game/input/devices/keyboard_device.h"
#include "game/input/input_controller.h"

namespace game {
namespace {

// Where the UI sees a hidden pointer, so that it hovers over nothing.
const Vec2 kOffScreen(-10000);

}  // namespace

bool InputController::IsUsingMouseControlDirection() const {
  return currentDevice == keyboardDevice && keyboardDevice->setting->mouseControlDirection;
}

void CustomInput::SetForbidMouse(bool forbid) {
  forbidMouse = forbid;
  // The flag serves MousePosition() and the override serves the UI's events, so both have to
  // change together; nullopt lifts the override.
  UIEvents::OverridePointerPosition(forbid ? std::optional(kOffScreen) : std::nullopt);
}

Vec2 CustomInput::MousePosition() { return forbidMouse ? kOffScreen : Mouse::Position(); }

void InputController::SetMouseInputActive(bool enable) {
  Mouse::SetCursorVisible(enable);
  CustomInput::SetForbidMouse(!enable);
}

void InputController::InitMouse() {
  mouseState = MouseState::Off;
  mouseSleepTimer = 0;
  SetMouseInputActive(false);
}

void InputController::InitMouseOnLoadScene() { needResetMouseActive = true; }

void InputController::CheckMouseOnDeviceChanged() const { TryUpdateCursor(); }

void InputController::SetMouseState(MouseState state) {
  mouseState = state;
  mouseSleepTimer = 0;
  SetMouseInputActive(state != MouseState::Off);
}

void InputController::TryUpdateCursor() const {
  OnHudNotice(CursorNotice{IsUsingMouseControlDirection() && currentSet == InputSet::Game
                               ? CursorType::Crosshair
                               : CursorType::Arrow});
}

void InputController::CheckMouse() {
  // Applies visibility again without touching the state or its timer.
  if (std::exchange(needResetMouseActive, false)) {
    SetMouseInputActive(IsUsingMouse());
  }
  // The exchange stores the new position in each call, so movement is measured from one frame to
  // the next.
  const bool moved = !Approximately(std::exchange(lastMousePos, Mouse::Position()), Mouse::Position());
  if (moved || Mouse::WentDown(0)) {
    // The cursor is switched only on entering the state; further movement just keeps the timer at
    // zero.
    if (mouseState != MouseState::Using) return SetMouseState(MouseState::Using);
    mouseSleepTimer = 0;
    return;
  }

  mouseSleepTimer += Clock::UnscaledDeltaTime();
  // Off and Showing have no time limit. Hiding resets the timer and the state, so the next test
  // cannot also match.
  if (mouseState == MouseState::Droping && mouseSleepTimer > MouseDropTime) SetMouseState(MouseState::Off);
  if (mouseState == MouseState::Using && mouseSleepTimer > MouseSleepTime) SetMouseState(MouseState::Showing);
}

void InputController::CheckMouseOnDeviceOutputting(const InputDeviceBase& device) {
  if (&device == keyboardDevice.get() && keyboardDevice->setting->mouseControlDirection) {
    // A keyboard player who aims with the mouse keeps the pointer while pressing keys.
    SetMouseState(MouseState::Showing);
  } else if (IsUsingMouse() && device.DeviceType() != InputDeviceType::Virtual) {
    SetMouseState(MouseState::Droping);
  }
}

}  // namespace game
