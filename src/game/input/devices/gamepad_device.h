#pragma once

#include "engine/platform/gamepad.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/devices/input_device.h"

namespace game {

// One gamepad, read through a binding set.
class GamepadDevice final : public InputDeviceBase {
 public:
  GamepadDevice(std::shared_ptr<Gamepad> device, std::shared_ptr<const GamepadSetting> setting)
      : device(std::move(device)), setting(std::move(setting)) {}

  InputDeviceType DeviceType() const override { return InputDeviceType::Joystick; }
  std::string ToString() const override { return device->Name(); }
  bool GetRawInput(InputSet set) override;
  void GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const override;
  void TryVibrateRaw(float leftMotor, float rightMotor) override { device->Vibrate(leftMotor, rightMotor); }
  void TryVibrateRaw(float intensity) override { device->Vibrate(intensity, intensity); }
  void TryStopVibrationRaw() override { device->StopVibration(); }

  void LoadSetting(std::shared_ptr<const GamepadSetting> value) { setting = std::move(value); }
  GamepadStyle GetGamepadStyle() const;

  // For any set and style: both suites, or one. An axis on a whole stick or d-pad is one control.
  static void GetStyleOriginInfos(const GamepadSetting& setting, GamepadDeviceStyle style,
                                  InputCmdTarget target, std::vector<InputOriginInfo>& list);
  static void GetStyleOriginInfo(const GamepadSetting& setting, GamepadDeviceStyle style,
                                 InputCmdTarget target, int suiteIndex, std::vector<InputOriginInfo>& list);

  const std::shared_ptr<Gamepad> device;
  std::shared_ptr<const GamepadSetting> setting;

 private:
  // Shared by every pad: the four ways of an axis while it is described as a whole.
  static inline std::array<SignedControl<GamepadControl>, InputDefines::kDirectionCount> axisScratch{};
};

}  // namespace game
