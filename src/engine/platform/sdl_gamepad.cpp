/*
 * Opens SDL's joysticks as they are plugged in and hands them to Gamepads as GamepadHardware,
 * which reads them by named control or by raw index. The pads stand in one map under SDL's
 * instance id, from the added event to the removed one. CloseWindow empties that map before
 * SDL_Quit, since a pad closes its SDL handles as it is destroyed.
 */
#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/platform/sdl_bridge.h"

namespace engine {
namespace {

// SDL reports a hat as four bits: up 1, right 2, down 4, left 8.
constexpr int kButtonsPerHat = 4;
constexpr Uint32 kLongestRumbleMs = 0xFFFF;

// A Sint16 reaches one step further down than up: -32768 / 32767 falls just below -1, hence the
// limit.
float UnitOf(Sint16 axis) { return std::max(axis / 32767.f, -1.f); }

GamepadDeviceStyle StyleOf(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360: return GamepadDeviceStyle::Xbox360;
    case SDL_CONTROLLER_TYPE_XBOXONE: return GamepadDeviceStyle::XboxOne;
    case SDL_CONTROLLER_TYPE_PS3: return GamepadDeviceStyle::PlayStation3;
    case SDL_CONTROLLER_TYPE_PS4: return GamepadDeviceStyle::PlayStation4;
    case SDL_CONTROLLER_TYPE_PS5: return GamepadDeviceStyle::PlayStation5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return GamepadDeviceStyle::NintendoSwitch;
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA: return GamepadDeviceStyle::GoogleStadia;
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return GamepadDeviceStyle::NVIDIAShield;
    default: return GamepadDeviceStyle::Unknown;
  }
}

// Face buttons go by place, as StartSdl asks of SDL with its button labels hint. A control that is
// no button, such as a stick's axis, gives INVALID, which Read turns into 0.
SDL_GameControllerButton ButtonOf(GamepadControl control) {
  using enum GamepadControl;
  switch (control) {
    case Action1: return SDL_CONTROLLER_BUTTON_A;
    case Action2: return SDL_CONTROLLER_BUTTON_B;
    case Action3: return SDL_CONTROLLER_BUTTON_X;
    case Action4: return SDL_CONTROLLER_BUTTON_Y;
    case LeftCommand: return SDL_CONTROLLER_BUTTON_BACK;
    case RightCommand: return SDL_CONTROLLER_BUTTON_START;
    case LeftStickButton: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case RightStickButton: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case LeftBumper: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case RightBumper: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case DPadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case DPadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case DPadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case DPadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default: return SDL_CONTROLLER_BUTTON_INVALID;
  }
}

// A joystick, and its controller when SDL has a profile for it. Each direction of a hat is a raw button.
class SdlGamepad final : public GamepadHardware {
 public:
  // Takes over both handles; the controller is null for a device without a profile.
  SdlGamepad(SDL_Joystick* joystick, SDL_GameController* controller)
      : joystick(joystick), controller(controller) {}
  SdlGamepad(const SdlGamepad&) = delete;
  ~SdlGamepad() override {
    // An open controller has its own hold on the joystick, so both handles need closing.
    if (controller) SDL_GameControllerClose(controller);
    SDL_JoystickClose(joystick);
  }

  std::string Name() const override {
    const char* name = SDL_JoystickName(joystick);
    return name ? name : "Gamepad";
  }

  std::optional<GamepadDeviceStyle> BuiltinStyle() const override {
    // No value means that SDL has no profile; Unknown means a profile of a kind not listed in
    // StyleOf.
    return controller ? std::optional(StyleOf(SDL_GameControllerGetType(controller))) : std::nullopt;
  }

  float Read(GamepadControl control) const override {
    switch (control) {
      case GamepadControl::LeftStickX: return Axis(SDL_CONTROLLER_AXIS_LEFTX);
      // SDL counts a stick's Y downwards; here up is positive.
      case GamepadControl::LeftStickY: return -Axis(SDL_CONTROLLER_AXIS_LEFTY);
      case GamepadControl::RightStickX: return Axis(SDL_CONTROLLER_AXIS_RIGHTX);
      case GamepadControl::RightStickY: return -Axis(SDL_CONTROLLER_AXIS_RIGHTY);
      case GamepadControl::LeftTrigger: return Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
      case GamepadControl::RightTrigger: return Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
      default: break;
    }
    const SDL_GameControllerButton button = ButtonOf(control);
    return button != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(controller, button);
  }

  int ButtonCount() const override {
    return SDL_JoystickNumButtons(joystick) + kButtonsPerHat * SDL_JoystickNumHats(joystick);
  }
  int AnalogCount() const override { return SDL_JoystickNumAxes(joystick); }
  float Analog(int index) const override { return UnitOf(SDL_JoystickGetAxis(joystick, index)); }

  bool Button(int index) const override {
    const int ofHats = index - SDL_JoystickNumButtons(joystick);
    if (ofHats < 0) return SDL_JoystickGetButton(joystick, index);
    // With 12 real buttons, index 13 gives ofHats 1: hat 0, bit 1, which is right. A hat held
    // right reads 2, and 2 >> 1 & 1 is 1.
    return SDL_JoystickGetHat(joystick, ofHats / kButtonsPerHat) >> ofHats % kButtonsPerHat & 1;
  }

  void Rumble(float leftMotor, float rightMotor) override {
    // Strengths run from 0 to 1, so that the product fits 16 bits: 0.5 becomes 32767. A new call
    // replaces the rumble before it, and zeros stop it.
    SDL_JoystickRumble(joystick, static_cast<Uint16>(leftMotor * 0xFFFF),
                       static_cast<Uint16>(rightMotor * 0xFFFF), kLongestRumbleMs);
  }

 private:
  float Axis(SDL_GameControllerAxis axis) const {
    return UnitOf(SDL_GameControllerGetAxis(controller, axis));
  }

  SDL_Joystick* joystick;
  SDL_GameController* controller;
};

std::map<SDL_JoystickID, std::shared_ptr<SdlGamepad>> openPads;

void Open(int deviceIndex) {
  if (openPads.contains(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) return;
  // From here the pad owns the handles, so the return below closes them too.
  const auto pad = std::make_shared<SdlGamepad>(joystick, SDL_GameControllerOpen(deviceIndex));
  if (pad->ButtonCount() == 0) return;  // A motion sensor.
  openPads[SDL_JoystickInstanceID(joystick)] = pad;
  Gamepads::Plug(pad);
}

}  // namespace

void ReportGamepadEvent(const SDL_Event& event) {
  // An added event carries a device index, which shifts as devices come and go; a removed one
  // carries the lasting instance id.
  if (event.type == SDL_JOYDEVICEADDED) Open(event.jdevice.which);
  if (event.type != SDL_JOYDEVICEREMOVED) return;
  // The extracted node keeps the pad alive through Unplug. It is empty for a device that Open
  // turned away.
  if (const auto removed = openPads.extract(event.jdevice.which)) Gamepads::Unplug(*removed.mapped());
}

void CloseGamepads() { openPads.clear(); }

void Gamepads::HearInBackground(bool heard) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, heard ? "1" : "0");
}

}  // namespace engine
