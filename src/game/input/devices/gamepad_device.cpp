/*
 * Reads a pad through its binding set, and lists the controls bound to a command for hints. For
 * input, the pushes of both suites are combined for each axis and button and written to
 * currentInput. For hints, the static methods need only a setting and a style, so they work
 * without a pad.
 */
#include "game/input/devices/gamepad_device.h"

#include "game/input/bindings/input_origin_settings.h"

namespace game {
namespace {

using Dir4 = std::array<SignedControl<GamepadControl>, InputDefines::kDirectionCount>;

float PushOf(const Gamepad& pad, SignedControl<GamepadControl> bound) {
  const float value = pad.Get(bound.control).value;
  return bound.sign == 0 ? value : std::max(bound.sign < 0 ? -value : value, 0.f);
}

MetaControlType WholeControlOf(const Dir4& directions) {
  const GamepadControl up = directions[0].control;
  // Relies on the four directions of a stick or d-pad being consecutive enum values, in the order
  // of IndexToDir. Reordering either would break the match.
  for (int i = 1; i < InputDefines::kDirectionCount; ++i) {
    if (directions[i].control != up + i) return MetaControlType::None;
  }
  switch (up) {
    case GamepadControl::LeftStickUp: return MetaControlType::LeftStick;
    case GamepadControl::RightStickUp: return MetaControlType::RightStick;
    case GamepadControl::DPadUp: return MetaControlType::DPad;
    default: return MetaControlType::None;
  }
}

}  // namespace

bool GamepadDevice::GetRawInput(InputSet set) {
  // Returns before writing, so currentInput keeps what it held.
  if (!device->IsActive() || !device->IsAttached()) return false;
  const InputSetBinding<GamepadControl>& table = setting->GetInputSetBinding(set);
  for (const auto& axis : table.axes) {
    Vec2 sum{};
    for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
      for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
        sum += InputDefines::directionToAxis[i] * PushOf(*device, axis.dir4[i].GetSuiteValue(suite));
      }
    }
    // Clamps each component, not the length: two suites both pushed fully the same way sum to 2
    // and give 1, while a full diagonal stays (1, 1).
    currentInput.SetAxis(axis.cmd, glm::clamp(sum, -1.f, 1.f));
  }
  for (const auto& [cmd, binding] : table.buttons) {
    currentInput.SetButton(
        cmd, device->Get(binding.primaryKey).IsPressed() || device->Get(binding.secondaryKey).IsPressed());
  }
  return currentInput.IsActive(set);
}

GamepadStyle GamepadDevice::GetGamepadStyle() const {
  return InputOriginSettings::InputDeviceStyleToGamepadStyle(device->Style());
}

void GamepadDevice::GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const {
  GetStyleOriginInfos(*setting, device->Style(), target, list);
}

void GamepadDevice::GetStyleOriginInfos(const GamepadSetting& setting, GamepadDeviceStyle style,
                                        InputCmdTarget target, std::vector<InputOriginInfo>& list) {
  for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite)
    GetStyleOriginInfo(setting, style, target, suite, list);
}

void GamepadDevice::GetStyleOriginInfo(const GamepadSetting& setting, GamepadDeviceStyle style,
                                       InputCmdTarget target, int suiteIndex,
                                       std::vector<InputOriginInfo>& list) {
  const InputOriginSettings& origins = InputOriginSettings::Instance();
  const auto append = [&](std::optional<InputOriginInfo> info) {
    if (info) list.push_back(std::move(*info));
  };
  const auto describe = [&](SignedControl<GamepadControl> bound) {
    if (bound.IsBound()) append(origins.TryGetGamepadOriginInfo(style, bound.control, bound.sign));
  };
  if (!InputDefines::IsAxis(target.cmd) || target.direction != CmdAxisDirection::None) {
    return describe(setting.GetCmdBinding(suiteIndex, target));
  }
  // The array is static, so calls must not overlap. All four entries are rewritten before they are
  // read.
  Dir4& directions = axisScratch;
  for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
    directions[i] = setting.GetCmdBinding(suiteIndex, {target.set, target.cmd, InputDefines::IndexToDir(i)});
  }
  if (const MetaControlType whole = WholeControlOf(directions); whole != MetaControlType::None) {
    return append(origins.TryGetMetaOriginInfo(whole));
  }
  // The directions do not form one whole control, so each bound one gets its own entry.
  std::ranges::for_each(directions, describe);
}

}  // namespace game
