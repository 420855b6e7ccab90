#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/maths.h"
#include "engine/platform/gamepad_control.h"

namespace engine {

// What a pad itself can tell, before dead zones and custom profiles.
class GamepadHardware {
 public:
  virtual ~GamepadHardware() = default;

  virtual std::string Name() const = 0;
  // None when the system has no profile for it.
  virtual std::optional<GamepadDeviceStyle> BuiltinStyle() const = 0;
  // By the system's profile: a stick's X or Y (up is positive), a trigger, a d-pad direction, a face, bumper
  // or stick button, LeftCommand or RightCommand.
  virtual float Read(GamepadControl control) const = 0;

  virtual int ButtonCount() const = 0;
  virtual int AnalogCount() const = 0;
  virtual bool Button(int index) const = 0;
  virtual float Analog(int index) const = 0;

  virtual void Rumble(float leftMotor, float rightMotor) = 0;
};

// A pad whose controls a test sets, by the names that Read takes or as raw buttons and analogs.
class SimulatedGamepad final : public GamepadHardware {
 public:
  std::string Name() const override { return name; }
  std::optional<GamepadDeviceStyle> BuiltinStyle() const override { return style; }
  float Read(GamepadControl control) const override {
    return values.contains(control) ? values.at(control) : 0;
  }
  int ButtonCount() const override { return kMaxRawButtons; }
  int AnalogCount() const override { return kMaxRawAnalogs; }
  bool Button(int index) const override { return Read(GamepadControl::Button0 + index) != 0; }
  float Analog(int index) const override { return Read(GamepadControl::Analog0 + index); }
  void Rumble(float leftMotor, float rightMotor) override { motors = {leftMotor, rightMotor}; }

  std::string name = "Simulated pad";
  std::optional<GamepadDeviceStyle> style = GamepadDeviceStyle::XboxOne;
  std::map<GamepadControl, float> values;
  Vec2 motors{};
};

}  // namespace engine
