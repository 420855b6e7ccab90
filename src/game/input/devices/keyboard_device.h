#pragma once

#include "engine/core/function_ref.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/devices/input_device.h"

namespace game {

// The keyboard and the mouse, read through a binding set.
class KeyboardDevice final : public InputDeviceBase {
 public:
  explicit KeyboardDevice(std::shared_ptr<const KeyboardSetting> setting) : setting(std::move(setting)) {}

  InputDeviceType DeviceType() const override { return InputDeviceType::KeyBoard; }
  std::string ToString() const override { return "Keyboard"; }
  bool GetRawInput(InputSet set) override;
  void GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const override;

  void LoadSetting(std::shared_ptr<const KeyboardSetting> value) { setting = std::move(value); }
  // Also answers for the wheel. The primary mouse button does not count while a UI element is selected.
  static bool IsKeyDown(KeyCode key);
  // The set's other buttons that share a key with the command; none when the set has no button for it or no
  // other shares a key.
  std::optional<std::vector<InputCmd>> FindSameBinding(InputSet set, InputCmd cmd) const;

  std::shared_ptr<const KeyboardSetting> setting;
};

}  // namespace game
