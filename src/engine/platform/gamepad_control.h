#pragma once

#include "engine/reflect/described.h"

namespace engine {

// Saved bindings and profiles hold these numbers. Action1 to Action4 are the bottom, right, left and top face
// buttons. A pad without a profile has only numbered analogs and buttons.
// clang-format off
ENGINE_ENUM(GamepadControl,
    None = 0,
    LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight, LeftStickButton,
    RightStickUp, RightStickDown, RightStickLeft, RightStickRight, RightStickButton,
    DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger, LeftBumper, RightBumper,
    Action1 = 19, Action2, Action3, Action4, Action5, Action6, Action7, Action8, Action9, Action10, Action11,
    Action12,
    Back = 100, Start, Select, System, Options, Pause, Menu, Share, Home, View, Power, Capture, Assistant, Plus,
    Minus, Create, Mute, Guide,
    PedalLeft = 150, PedalRight, PedalMiddle, GearUp, GearDown,
    Pitch = 200, Roll, Yaw, PitchUp, PitchDown, RollLeft, RollRight, YawLeft, YawRight, ThrottleUp, ThrottleDown,
    ThrottleLeft, ThrottleRight, POVUp, POVDown, POVLeft, POVRight,
    TiltX = 250, TiltY, TiltZ, AccelerometerX, AccelerometerY, AccelerometerZ, ScrollWheel, TouchPadTap,
    TouchPadButton, TouchPadXAxis, TouchPadYAxis, LeftSL, LeftSR, RightSL, RightSR, Paddle1, Paddle2, Paddle3,
    Paddle4,
    Command = 300, LeftStickX, LeftStickY, RightStickX, RightStickY, DPadX, DPadY, LeftCommand, RightCommand,
    Analog0 = 400, Analog19 = 419,
    Button0 = 500, Button29 = 529,
    Count = 530);

ENGINE_ENUM(GamepadDeviceStyle,
    Unknown, Xbox360, XboxOne, XboxSeriesX, PlayStation2, PlayStation3, PlayStation4, PlayStation5,
    PlayStationVita, PlayStationMove, Steam, SteamDeck, AppleMFi, AmazonFireTV, NVIDIAShield, NintendoNES,
    NintendoSNES, Nintendo64, NintendoGameCube, NintendoWii, NintendoWiiU, NintendoSwitch, GoogleStadia, Vive,
    Oculus, Logitech, Thrustmaster);
// clang-format on

inline constexpr int kMaxRawAnalogs = 20;
inline constexpr int kMaxRawButtons = 30;

constexpr GamepadControl operator+(GamepadControl first, int offset) {
  return static_cast<GamepadControl>(static_cast<int>(first) + offset);
}
constexpr int operator-(GamepadControl a, GamepadControl b) {
  return static_cast<int>(a) - static_cast<int>(b);
}

constexpr bool IsRawAnalog(GamepadControl c) {
  return c >= GamepadControl::Analog0 && c <= GamepadControl::Analog19;
}
constexpr bool IsRawButton(GamepadControl c) {
  return c >= GamepadControl::Button0 && c <= GamepadControl::Button29;
}
// One of the four directions of a stick or of the d-pad.
bool IsDirectionControl(GamepadControl control);

// What a family of pads calls the two small buttons in its middle.
GamepadControl LeftCommandOf(GamepadDeviceStyle style);
GamepadControl RightCommandOf(GamepadDeviceStyle style);

}  // namespace engine
