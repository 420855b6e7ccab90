/*
 * Tells directions from other controls by their place in the enum, and looks up a style's two
 * middle buttons in one table that both command functions share.
 */
#include "engine/platform/gamepad_control.h"

namespace engine {
namespace {

std::pair<GamepadControl, GamepadControl> CommandButtonsOf(GamepadDeviceStyle style) {
  using enum GamepadControl;
  switch (style) {
    case GamepadDeviceStyle::Xbox360: return {Back, Start};
    case GamepadDeviceStyle::XboxOne:
    case GamepadDeviceStyle::XboxSeriesX: return {View, Menu};
    case GamepadDeviceStyle::PlayStation4: return {Share, Options};
    case GamepadDeviceStyle::PlayStation5: return {Create, Options};
    case GamepadDeviceStyle::NintendoSwitch: return {Minus, Plus};
    // Styles without a row of their own, Unknown among them, end here.
    default: return {Select, Start};
  }
}

}  // namespace

// Relies on the enum's order: directions fill 1 to 14, except the stick buttons at 5 and 10.
bool IsDirectionControl(GamepadControl control) {
  using enum GamepadControl;
  return control >= LeftStickUp && control <= DPadRight && control != LeftStickButton &&
         control != RightStickButton;
}

GamepadControl LeftCommandOf(GamepadDeviceStyle style) { return CommandButtonsOf(style).first; }
GamepadControl RightCommandOf(GamepadDeviceStyle style) { return CommandButtonsOf(style).second; }

}  // namespace engine
