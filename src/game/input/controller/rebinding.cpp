/*
 * Waits for the player to press a new key or pad control for a command and stores it.
 * BeginRebind() sets up the slot and the callbacks, then OnFrame() calls CheckRebind() until
 * something is pressed. A free control is bound at once, while one in use by another configurable
 * command is kept aside until the player agrees to swap. The outcomes all go through EndRebind(),
 * which reports the result.
 */
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/input_controller.h"

namespace game {
namespace {

using PadControl = SignedControl<GamepadControl>;

KeyCode PressedKey(const std::vector<KeyCode>& allKeyCodes, bool allowMouse) {
  // When two keys go down in one frame, the one earlier in allKeyCodes wins.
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
    // A control without an entry for this style of pad is logged and passed over, and the search
    // goes on. If nothing fits, the empty result fails IsBound() and the wait continues.
    if (InputOriginSettings::Instance().TryGetGamepadOriginInfo(pad.Style(), portable)) return {portable};
    LogWarning("Binding {} is not supported", control);
  }
  return {};
}

PadControl PressedRawControl(const Gamepad& pad) {
  // Counts down from the last index to 0, so 3 buttons are tried as 2, 1, 0. Buttons are tried
  // before analog inputs.
  for (int i = pad.RawButtonCount(); i-- > 0;) {
    if (pad.Get(GamepadControl::Button0 + i).WentDown()) return {GamepadControl::Button0 + i};
  }
  for (int i = pad.RawAnalogCount(); i-- > 0;) {
    const Gamepad::Control& analog = pad.Get(GamepadControl::Analog0 + i);
    // The sign is kept because the two ends of an analog input are bound separately: -0.8 is
    // stored as -1.
    if (analog.WentDown()) return {GamepadControl::Analog0 + i, analog.value > 0 ? 1 : -1};
  }
  return {};
}

}  // namespace

void InputController::BeginRebind(InputBindingTarget slot, RebindCallback onComplete,
                                  ConflictCallback onConflict) {
  if (allKeyCodes.empty()) allKeyCodes = EnumValues<KeyCode>();
  Keyboard::ReleaseAll();
  isWaitingRebind = true;
  bindingTarget = slot;
  onRebindComplete = std::move(onComplete);
  onRebindConflict = std::move(onConflict);
  // Cleared so that nothing left over from an earlier conflict can be bound in this one.
  conflictBindingTarget = {};
  conflictKeyCode = KeyCode::None;
  conflictGamepadKey = {};
}

void InputController::CheckRebind() {
  // Tested before the new binding is looked for, so the press that cancels is not itself bound.
  if (GetCmdDown(InputCmd::Start)) {
    ConsumeCmd(InputCmd::Start);
    return EndRebind(RebindResult::Canceled);
  }
  bindingTarget.isKeyboard() ? CheckKeyboardRebind() : CheckGamepadRebind();
}

void InputController::CheckKeyboardRebind() {
  // Mouse buttons are accepted only for commands of the game set.
  const KeyCode key = PressedKey(allKeyCodes, bindingTarget.target.set == InputSet::Game);
  if (key == KeyCode::None) return;
  if (InputBindingTarget conflict;
      !CheckBindingConflict(*keyboardSetting, bindingTarget, key, 0, true, conflict)) {
    conflictKeyCode = key;
    return OnRebindConflict(conflict);
  }
  SetKeyboardCmdBinding(bindingTarget, key, true);
  EndRebind(RebindResult::Succeed);
}

void InputController::CheckGamepadRebind() {
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  if (!pad) return;
  // A pad of a known model is read by its named controls, an unknown one by bare button and analog
  // numbers.
  const PadControl control = pad->IsKnown() ? PressedStandardControl(*pad) : PressedRawControl(*pad);
  if (!control.IsBound()) return;
  if (InputBindingTarget conflict;
      !CheckBindingConflict(*gamepadSetting, bindingTarget, control.control, control.sign, true, conflict)) {
    conflictGamepadKey = control;
    return OnRebindConflict(conflict);
  }
  SetGamepadCmdBinding(bindingTarget, control, true);
  EndRebind(RebindResult::Succeed);
}

void InputController::OnRebindConflict(InputBindingTarget conflictSlot) {
  // Stops OnFrame() from looking for further keys while the question is open.
  isWaitingRebind = false;
  conflictBindingTarget = conflictSlot;
  if (!InputDefines::IsConfigurable(conflictSlot.target.cmd, bindingTarget.isKeyboard()))
    return EndRebind(RebindResult::OccupiedByBuiltinKeys);
  ClearAllStatuses(true);
  // Called through a copy, since the answer may come during the call and lead to a new rebind,
  // which replaces the stored callback.
  const ConflictCallback ask = onRebindConflict;
  ask(conflictSlot, [self = Ref(this)](bool replace) { self->OnConfirmRebindConflict(replace); });
}

void InputController::OnConfirmRebindConflict(bool replace) {
  if (replace && bindingTarget.isKeyboard()) {
    // The other slot receives the old binding first, because the next line overwrites it. If jump
    // is Space and dash is Shift, rebinding jump to Shift gives dash Space and then jump Shift.
    SetKeyboardCmdBinding(conflictBindingTarget, GetKeyboardCmdBinding(bindingTarget), true);
    SetKeyboardCmdBinding(bindingTarget, conflictKeyCode, true);
  } else if (replace) {
    SetGamepadCmdBinding(conflictBindingTarget, GetGamepadCmdBinding(bindingTarget), true);
    SetGamepadCmdBinding(bindingTarget, conflictGamepadKey, true);
  }
  EndRebind(replace ? RebindResult::SucceedReplace : RebindResult::CanceledReplace);
}

void InputController::EndRebind(RebindResult result) {
  ClearAllStatuses(true);
  // The active setting is applied again by its id only when a binding was changed; cancelled and
  // refused attempts skip it.
  if (result == RebindResult::Succeed || result == RebindResult::SucceedReplace) {
    bindingTarget.isKeyboard() ? SetKeyboardSettingById(keyboardSetting->id)
                               : SetGamepadSettingById(gamepadSetting->id);
  }
  // Called through a copy: the handler may begin the next rebind, which replaces the stored one.
  if (const RebindCallback onComplete = onRebindComplete) onComplete(bindingTarget, result);
  isWaitingRebind = false;
  onRebindComplete = nullptr;
}

}  // namespace game
