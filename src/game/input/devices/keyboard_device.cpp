/*
 * Reads keys, mouse buttons and the wheel through a binding set, and answers which keys a command
 * has and which commands share them. IsKeyDown is the single gate for input: both axes and buttons
 * go through it, so its exceptions hold for every binding.
 */
#include "game/input/devices/keyboard_device.h"

#include "engine/platform/devices.h"
#include "engine/ui/ui_events.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/input_controller.h"

namespace game {
namespace {

bool IsDown(const Binding<KeyCode>& binding) {
  return KeyboardDevice::IsKeyDown(binding.primaryKey) || KeyboardDevice::IsKeyDown(binding.secondaryKey);
}

}  // namespace

bool KeyboardDevice::IsKeyDown(KeyCode key) {
  // Silences the mouse buttons and the wheel too, since they are bound as key codes.
  if (InputController::TempDisableKeyboard) return false;
  switch (key) {
    case KeyCode::WheelUp: return Mouse::Wheel().y > 0;
    case KeyCode::WheelDown: return Mouse::Wheel().y < 0;
    case KeyCode::WheelRight: return Mouse::Wheel().x > 0;
    case KeyCode::WheelLeft: return Mouse::Wheel().x < 0;
    case KeyCode::Mouse0: return Keyboard::IsHeld(key) && !UIEvents::Selected();
    default: return Keyboard::IsHeld(key);
  }
}

bool KeyboardDevice::GetRawInput(InputSet set) {
  const InputSetBinding<KeyCode>& table = setting->GetInputSetBinding(set);
  bool anyDown = false;
  for (const auto& axis : table.axes) {
    Vec2 sum{};
    for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
      // Both keys of one direction count once. Opposite directions cancel to zero, yet anyDown
      // stays true, so the device still counts as in use.
      if (!IsDown(axis.dir4[i])) continue;
      sum += InputDefines::directionToAxis[i];
      anyDown = true;
    }
    currentInput.SetAxis(axis.cmd, sum);
  }
  for (const auto& button : table.buttons) {
    const bool down = IsDown(button.binding);
    currentInput.SetButton(button.cmd, down);
    anyDown |= down;
  }
  return anyDown;
}

void KeyboardDevice::GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const {
  const auto describe = [&](int suite, InputCmdTarget part) {
    const KeyCode key = setting->GetCmdBindingNoSign(suite, part);
    if (key != KeyCode::None) list.push_back(InputOriginSettings::GetKeyboardInputOriginInfo(key));
    return key != KeyCode::None;
  };
  if (!InputDefines::IsAxis(target.cmd) || target.direction != CmdAxisDirection::None) {
    for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) describe(suite, target);
    return;
  }
  for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
    target.direction = InputDefines::IndexToDir(i);
    // For a whole axis the second suite only stands in for a direction that the first leaves
    // unbound, which gives at most four entries.
    if (!describe(0, target)) describe(1, target);
  }
}

std::optional<std::vector<InputCmd>> KeyboardDevice::FindSameBinding(InputSet set, InputCmd cmd) const {
  const InputSetBinding<KeyCode>& table = setting->GetInputSetBinding(set);
  const Binding<KeyCode>* own = table.Find(cmd, CmdAxisDirection::None);
  if (!own) return std::nullopt;
  std::optional<std::vector<InputCmd>> same;
  for (const auto& other : table.buttons) {
    const auto shares = [&](KeyCode key) { return key != KeyCode::None && other.binding.Uses(key); };
    // None is not a shared key; otherwise any two commands with an empty slot would match.
    if (other.cmd == cmd || !(shares(own->primaryKey) || shares(own->secondaryKey))) continue;
    // Made on the first match, so a result that is present is never empty.
    if (!same) same.emplace();
    same->push_back(other.cmd);
  }
  return same;
}

}  // namespace game
