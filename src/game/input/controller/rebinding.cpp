#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/input_controller.h"

namespace game {
namespace {

using PadControl = SignedControl<GamepadControl>;

KeyCode PressedKey(bool allowMouse) {
  static const std::vector<KeyCode> allKeyCodes = EnumValues<KeyCode>();
  for (const KeyCode key : allKeyCodes) {
    if (Keyboard::WentDown(key) && (IsKeyboardKeyCode(key) || (allowMouse && IsMouseKeyCode(key))))
      return key;
  }
  return KeyCode::None;
}

// The presets name the two middle buttons in a way that holds for every family of pads.
GamepadControl PortableName(GamepadControl control, GamepadDeviceStyle style) {
  if (control == LeftCommandOf(style)) return GamepadControl::LeftCommand;
  return control == RightCommandOf(style) ? GamepadControl::RightCommand : control;
}

PadControl PressedStandardControl(const Gamepad& pad) {
  for (const GamepadControl control : pad.Controls()) {
    if (!pad.Get(control).WentDown()) continue;
    const GamepadControl portable = PortableName(control, pad.Style());
    if (InputOriginSettings::Instance().TryGetGamepadOriginInfo(pad.Style(), portable)) return {portable};
    LogWarning("Binding {} is not supported", control);
  }
  return {};
}

PadControl PressedRawControl(const Gamepad& pad) {
  for (int i = pad.RawButtonCount(); i-- > 0;) {
    if (pad.Get(GamepadControl::Button0 + i).WentDown()) return {GamepadControl::Button0 + i};
  }
  for (int i = pad.RawAnalogCount(); i-- > 0;) {
    const Gamepad::Control& analog = pad.Get(GamepadControl::Analog0 + i);
    if (analog.WentDown()) return {GamepadControl::Analog0 + i, analog.value > 0 ? 1 : -1};
  }
  return {};
}

}  // namespace

void InputController::BeginRebind(InputBindingTarget slot, RebindCallback onComplete,
                                  ConflictCallback onConflict) {
  Keyboard::ReleaseAll();
  rebind = {true, slot, std::move(onComplete), std::move(onConflict)};
}

void InputController::CheckRebind() {
  if (GetCmdDown(InputCmd::Start)) {
    ConsumeCmd(InputCmd::Start);
    return EndRebind(RebindResult::Canceled);
  }
  rebind.slot.isKeyboard() ? CheckKeyboardRebind() : CheckGamepadRebind();
}

void InputController::CheckKeyboardRebind() {
  const KeyCode key = PressedKey(rebind.slot.target.set == InputSet::Game);
  if (key == KeyCode::None) return;
  if (const auto conflict = keyboardSetting->FindConflict(rebind.slot, {key}, true)) {
    rebind.conflictKeyCode = key;
    return OnRebindConflict(*conflict);
  }
  SetKeyboardCmdBinding(rebind.slot, key, true);
  EndRebind(RebindResult::Succeed);
}

void InputController::CheckGamepadRebind() {
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  if (!pad) return;
  const PadControl control = pad->IsKnown() ? PressedStandardControl(*pad) : PressedRawControl(*pad);
  if (!control.IsBound()) return;
  if (const auto conflict = gamepadSetting->FindConflict(rebind.slot, control, true)) {
    rebind.conflictGamepadKey = control;
    return OnRebindConflict(*conflict);
  }
  SetGamepadCmdBinding(rebind.slot, control, true);
  EndRebind(RebindResult::Succeed);
}

void InputController::OnRebindConflict(InputBindingTarget conflictSlot) {
  rebind.isWaiting = false;
  rebind.conflictSlot = conflictSlot;
  if (!InputDefines::IsConfigurable(conflictSlot.target.cmd, rebind.slot.isKeyboard()))
    return EndRebind(RebindResult::OccupiedByBuiltinKeys);
  if (!CanSwapWith(conflictSlot)) return EndRebind(RebindResult::WouldLeaveOtherUnbound);
  ClearAllStatuses(true);
  const ConflictCallback ask = rebind.onConflict;
  if (!ask) return EndRebind(RebindResult::CanceledReplace);
  ask(conflictSlot, [self = Ref(this)](bool replace) { self->OnConfirmRebindConflict(replace); });
}

// A swap hands the other action the rebound slot's old key. When that slot was empty, the other action keeps
// a key only if its other slot holds one; no action may be left without any. A key of the rebound action's
// own other slot only changes slots, and stays the action's.
bool InputController::CanSwapWith(InputBindingTarget other) const {
  if (other.target == rebind.slot.target) return true;
  InputBindingTarget otherSuite = other;
  otherSuite.SetSuiteIndex(1 - other.suiteIndex());
  if (rebind.slot.isKeyboard()) {
    return GetKeyboardCmdBinding(rebind.slot) != KeyCode::None ||
           GetKeyboardCmdBinding(otherSuite) != KeyCode::None;
  }
  return GetGamepadCmdBinding(rebind.slot).IsBound() || GetGamepadCmdBinding(otherSuite).IsBound();
}

void InputController::OnConfirmRebindConflict(bool replace) {
  if (replace && rebind.slot.isKeyboard()) {
    SetKeyboardCmdBinding(rebind.conflictSlot, GetKeyboardCmdBinding(rebind.slot), true);
    SetKeyboardCmdBinding(rebind.slot, rebind.conflictKeyCode, true);
  } else if (replace) {
    SetGamepadCmdBinding(rebind.conflictSlot, GetGamepadCmdBinding(rebind.slot), true);
    SetGamepadCmdBinding(rebind.slot, rebind.conflictGamepadKey, true);
  }
  EndRebind(replace ? RebindResult::SucceedReplace : RebindResult::CanceledReplace);
}

void InputController::EndRebind(RebindResult result) {
  const Rebind ended = std::exchange(rebind, {});
  lastRebindConflict = ended.conflictSlot;
  ClearAllStatuses(true);
  if (result == RebindResult::Succeed || result == RebindResult::SucceedReplace) {
    ended.slot.isKeyboard() ? SetKeyboardSettingById(keyboardSetting->id)
                            : SetGamepadSettingById(gamepadSetting->id);
  }
  if (ended.onComplete) ended.onComplete(ended.slot, result);
}

}  // namespace game
