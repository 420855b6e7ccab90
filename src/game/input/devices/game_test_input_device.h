#pragma once

#include "game/input/devices/input_device.h"

namespace game {

// Commands that a test scripts. To the rest of the game it is a gamepad. Times are real seconds.
class GameTestInputDevice final : public InputDeviceBase {
 public:
  InputDeviceType DeviceType() const override { return InputDeviceType::Joystick; }
  std::string ToString() const override { return "Scripted input"; }
  bool GetRawInput(InputSet set) override;
  void GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const override;

  // Pressed for `downTime`, then still counted as executing for `upTime`.
  void ClickCmd(InputCmd cmd, float downTime, float upTime);
  // Refuses while another click of the command is executing.
  bool TryClickCmd(InputCmd cmd, float downTime, float upTime);
  void HoldCmd(InputCmd cmd);
  void ReleaseCmd(InputCmd cmd) { RemoveExecutingCmd(cmd, true, false); }
  bool HasExecutingCmd(InputCmd cmd, bool includeHolds, bool includeClicks) const;
  void RemoveExecutingCmd(InputCmd cmd, bool includeHolds, bool includeClicks);

  // Held until it is set again or reset.
  void SetAxis(InputCmd cmd, Vec2 value);
  // Held for `seconds`, as a tap of a stick or an arrow key.
  void TapAxis(InputCmd cmd, Vec2 value, float seconds) { axisTasks.push_back({cmd, value, seconds}); }
  void ResetAxis(InputCmd cmd);
  void Clear();

 private:
  struct AxisTask {
    InputCmd cmd;
    Vec2 value;
    float time;
    float timer = 0;
  };
  struct ButtonTask {
    bool Matches(InputCmd wanted, bool holds, bool clicks) const {
      return cmd == wanted && (time1 == kInfinity ? holds : clicks);
    }

    InputCmd cmd;
    float time1;  // Pressed this long; for ever in a hold.
    float time2;
    float timer = 0;
  };

  std::vector<AxisTask> axisTasks;
  std::vector<ButtonTask> buttonTasks;
  double lastTime = 0;
};

}  // namespace game
