/*
 * Holds the touched state of each command as one bit, which on-screen buttons set and GetRawInput
 * samples.
 */
#pragma once

#include <bitset>

#include "game/input/devices/input_device.h"

namespace game {

// The on-screen sticks and buttons, which report here.
class VirtualControlDevice final : public InputDeviceBase {
 public:
  InputDeviceType DeviceType() const override { return InputDeviceType::Virtual; }
  std::string ToString() const override { return "Touch"; }
  bool GetRawInput(InputSet set) override;
  void GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const override;

  // The command stays down over frames until TouchCmdUp clears its bit.
  static void TouchCmdDown(InputCmd cmd) { cmdTouch.set(static_cast<size_t>(cmd)); }
  static void TouchCmdUp(InputCmd cmd) { cmdTouch.reset(static_cast<size_t>(cmd)); }

 private:
  // Static, so a button can report without having the device.
  static inline std::bitset<256> cmdTouch;
};

}  // namespace game
