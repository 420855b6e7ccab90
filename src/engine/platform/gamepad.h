#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/gamepad_control.h"

namespace engine {

// How one raw button or analog of a pad drives one standard control.
struct GamepadControlMapping {
  enum class SourceType { None, Button, Analog };
  enum class Range {
    None,
    MinusOneToOne,
    OneToMinusOne,
    ZeroToOne,
    ZeroToMinusOne,
    OneToZero,
    MinusOneToZero
  };

  struct Source {
    SourceType type = SourceType::None;
    int index = 0;

    bool operator==(const Source&) const = default;
  };

  // The control's value for a raw value.
  float Apply(float rawValue) const;

  std::string name{};
  bool invert = false;
  float scale = 1;
  bool raw = false;      // Takes the value as it comes, without ranges or dead zones.
  bool passive = false;  // Never makes its pad the active one.
  bool ignoreInitialZeroValue = false;
  float sensitivity = 1;
  float lowerDeadZone = 0;
  float upperDeadZone = 1;
  Source source{};
  GamepadControl target = GamepadControl::None;
  Range sourceRange = Range::MinusOneToOne;
  Range targetRange = Range::MinusOneToOne;
};

// Gives standard controls to every pad that bears its name.
struct GamepadProfile {
  std::string name{};
  GamepadDeviceStyle style = GamepadDeviceStyle::Unknown;
  std::vector<GamepadControlMapping> buttonMappings{};
  std::vector<GamepadControlMapping> analogMappings{};
};

class GamepadHardware;

// One pad, sampled once a frame. After it was pulled out it keeps its name and style and reads as untouched.
class Gamepad {
 public:
  struct Control {
    static constexpr float kPressThreshold = 0.5f;

    bool IsPressed() const { return value > kPressThreshold || value < -kPressThreshold; }
    bool WentDown() const { return IsPressed() && !Control{lastValue}.IsPressed(); }

    float value = 0;
    float lastValue = 0;
  };

  Gamepad(std::shared_ptr<GamepadHardware> hardware, const GamepadProfile* customProfile, bool asUnknown);

  const std::string& Name() const { return name; }
  GamepadDeviceStyle Style() const { return style; }
  // It has standard controls, by the system's profile or a custom one. Otherwise it has only raw ones.
  bool IsKnown() const { return layout != Layout::Raw; }
  bool IsAttached() const { return hardware != nullptr; }
  // It is the pad that was used last.
  bool IsActive() const;

  // LeftCommand and RightCommand read the style's own buttons. A control that it lacks reads as untouched.
  const Control& Get(GamepadControl control) const;
  // Its standard controls, by rising number.
  std::span<const GamepadControl> Controls() const { return standardControls; }
  // Both are 0 for a known pad.
  int RawButtonCount() const;
  int RawAnalogCount() const;
  bool AnyButtonPressed() const;

  // Motors run from 0 to 1, until they are stopped.
  void Vibrate(float leftMotor, float rightMotor);
  void StopVibration() { Vibrate(0, 0); }

 private:
  friend class Gamepads;
  enum class Layout { Raw, Builtin, Custom };

  // Answers whether the player did something.
  bool Sample();
  void SampleRaw();
  void SampleBuiltin();
  void SampleCustom();
  void DeriveCompoundControls();
  void HideUsedControls();
  void UseControls();
  void Detach();
  float& Value(GamepadControl control) { return controls[static_cast<size_t>(control)].value; }

  std::shared_ptr<GamepadHardware> hardware;
  std::string name;
  GamepadDeviceStyle style = GamepadDeviceStyle::Unknown;
  Layout layout = Layout::Raw;
  std::vector<GamepadControlMapping> mappings;
  std::vector<GamepadControl> standardControls;
  std::array<Control, static_cast<size_t>(GamepadControl::Count)> controls{};
  std::bitset<static_cast<size_t>(GamepadControl::Count)> used;  // Read as untouched until let go.
};

// The attached pads. When a pad gets or loses a profile, it detaches and comes back as a new Gamepad.
class Gamepads {
 public:
  static std::span<const std::shared_ptr<Gamepad>> All();
  // The pad used last, else the first attached; null without any.
  static std::shared_ptr<Gamepad> Active();

  // Whoever subscribes late finds the earlier pads in All.
  static Event<const std::shared_ptr<Gamepad>&>& OnAttached();
  static Event<const std::shared_ptr<Gamepad>&>& OnDetached();

  // A custom profile wins over the system's. This also ends every TreatAsUnknown.
  static void SetCustomProfiles(std::vector<GamepadProfile> profiles);
  // Takes the pad's profile away, so that its raw controls can be mapped.
  static void TreatAsUnknown(const Gamepad& pad);
  // Uses up every pad's controls for the rest of the frame: whatever is pressed reads as untouched until it
  // is let go, so that neither the press nor its release reaches anybody else.
  static void UseControls();
  // Whether the pads still report while another window of the program, such as a web page, has the focus.
  static void HearInBackground(bool heard);

  // The window reports real pads through these; a test plugs in a SimulatedGamepad.
  static void Plug(std::shared_ptr<GamepadHardware> hardware);
  static void Unplug(const GamepadHardware& hardware);

 private:
  friend class WindowSystem;
  static void Sample();
  static void Reset();
  static void Rebuild(std::shared_ptr<GamepadHardware> hardware, bool asUnknown);
};

}  // namespace engine
