#pragma once

#include "game/foundation/types/input_cmd.h"

namespace game {

enum class ButtonState : int32_t { Up, Down, Invalid };

// Turns one physical source into raw commands once a frame, and says which controls a command is bound to.
class InputDeviceBase {
 public:
  // What one device said in one frame, by command.
  class RawInputData {
   public:
    Vec2 Axis(InputCmd cmd) const { return axisValues[IndexOf(cmd)]; }
    void SetAxis(InputCmd cmd, Vec2 value) { axisValues[IndexOf(cmd)] = value; }
    void SetButton(InputCmd cmd, bool down) {
      buttonsState[IndexOf(cmd)] = down ? ButtonState::Down : ButtonState::Up;
    }
    bool IsButtonDown(InputCmd cmd) const { return buttonsState[IndexOf(cmd)] == ButtonState::Down; }
    bool IsButtonUp(InputCmd cmd) const { return buttonsState[IndexOf(cmd)] == ButtonState::Up; }
    bool IsButtonInvalid(InputCmd cmd) const { return buttonsState[IndexOf(cmd)] == ButtonState::Invalid; }

    // Whether a button is down or an axis is pushed far enough to count in that set.
    bool IsActive(InputSet set) const;
    void Clear() { *this = {}; }

    InputSet inputSet = InputSet::None;

   private:
    // A saved binding may name any number; those beyond the commands share the entry of None.
    static size_t IndexOf(InputCmd cmd) { return size_t(cmd) < InputDefines::kCmdLimit ? size_t(cmd) : 0; }

    std::array<Vec2, InputDefines::kCmdLimit> axisValues{};
    std::array<ButtonState, InputDefines::kCmdLimit> buttonsState{};
  };

  virtual ~InputDeviceBase() = default;

  virtual InputDeviceType DeviceType() const = 0;
  virtual std::string ToString() const = 0;

  void SwapInputBuffer(InputSet currentSet);
  // Fills currentInput, and answers whether the player is using this device.
  virtual bool GetRawInput(InputSet set) = 0;
  // Appends to `list`.
  virtual void GetOriginInfos(InputCmdTarget target, std::vector<InputOriginInfo>& list) const = 0;

  virtual void TryVibrateRaw(float /*leftMotor*/, float /*rightMotor*/) {}
  virtual void TryVibrateRaw(float /*intensity*/) {}
  virtual void TryStopVibrationRaw() {}

  RawInputData lastInput;
  RawInputData currentInput;
};

}  // namespace game
