// The one vocabulary that every device's input is turned into.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/prelude.h"

namespace engine {
class Sprite;
}

namespace game {

// Saved bindings hold these numbers. RollOld, SwitchWeapon and Select belong to no set.
// clang-format off
ENGINE_ENUM_OF(uint8_t, InputCmd,
    None = 0, SystemAxis = 2, SystemScroll = 3, AxisLeft = 5, AxisRight = 6, Attack = 7, Interact = 8, Skill = 9,
    Support = 10, RollOld = 11, Pause = 12, Map = 13, SwitchWeapon = 14, Confirm = 15, Cancel = 16, Roll = 17,
    SkillUltra = 18, Shift = 19, OpenMap = 20, Start = 21, Select = 22, CloseMap = 25, Action1 = 31, Action2 = 32,
    Last = 34, Next = 35, SecondLast = 38, SecondNext = 39, ZoomIn = 51, ZoomOut = 52, SwitchLock = 61,
    CharacterSpecial = 62);
// clang-format on

// Exactly one is current: Game in a level, UI while a panel is open.
ENGINE_ENUM_OF(uint8_t, InputSet, None, Game, UI);
// None stands for a button, or for an axis as a whole.
ENGINE_ENUM_OF(uint8_t, CmdAxisDirection, None, Up, Down, Left, Right);
ENGINE_ENUM(InputDeviceType, None, Virtual, KeyBoard, Joystick);

// The families of button icons.
ENGINE_ENUM(GamepadStyle, Unknown, Xbox, Ps, Ns);

// A button command of a set, or an axis command in one direction or as a whole.
struct InputCmdTarget {
  static InputCmdTarget GameButton(InputCmd cmd) { return {InputSet::Game, cmd}; }
  static InputCmdTarget GameAxis(InputCmd cmd, CmdAxisDirection direction) {
    return {InputSet::Game, cmd, direction};
  }
  static bool IsSameCmd(InputCmdTarget a, InputCmdTarget b) { return a.set == b.set && a.cmd == b.cmd; }

  bool operator==(const InputCmdTarget&) const = default;

  InputSet set = InputSet::None;
  InputCmd cmd = InputCmd::None;
  CmdAxisDirection direction = CmdAxisDirection::None;
};

// A press or a hold of a target, as a listener or a hint names it.
struct InputCmdActionBinding {
  static InputCmdActionBinding UICmd(InputCmd cmd) { return {{InputSet::UI, cmd}}; }
  static InputCmdActionBinding UIHoldCmd(InputCmd cmd) { return {{InputSet::UI, cmd}, true}; }
  static InputCmdActionBinding UICmdDir(InputCmd cmd, CmdAxisDirection dir) {
    return {{InputSet::UI, cmd, dir}};
  }

  bool operator==(const InputCmdActionBinding&) const = default;

  InputCmdTarget target{};
  bool isHold = false;
};

// One binding slot of a target: suite 0 is the primary, 1 the secondary. The suite and the kind of device
// share a byte: the suite plus one in the low four bits, the kind above them.
struct InputBindingTarget {
  static constexpr uint8_t KeyboardTypeId = 0;
  static constexpr uint8_t GamepadTypeId = 16;

  InputBindingTarget() = default;
  InputBindingTarget(InputCmdTarget target, int suiteIndex = 0, bool isKeyboard = true)
      : target(target),
        infoValue(static_cast<uint8_t>((suiteIndex + 1) + (isKeyboard ? KeyboardTypeId : GamepadTypeId))) {}

  // The kind of device is not compared.
  bool operator==(const InputBindingTarget& o) const {
    return target == o.target && suiteIndex() == o.suiteIndex();
  }

  int suiteIndex() const { return (infoValue & 0x0F) - 1; }
  void SetSuiteIndex(int suite) {
    infoValue = static_cast<uint8_t>((infoValue & 0xF0) | ((suite + 1) & 0x0F));
  }
  bool isKeyboard() const { return infoValue < GamepadTypeId; }
  void SetIsKeyboard(bool keyboard) {
    infoValue = static_cast<uint8_t>((infoValue & 0x0F) | (keyboard ? KeyboardTypeId : GamepadTypeId));
  }

  InputCmdTarget target{};
  uint8_t infoValue = 1;  // the primary suite, on a keyboard
};

// How one physical control is shown.
struct InputOriginInfo {
  static constexpr int16_t DeviceOrder_Gamepad = 50;
  static constexpr int16_t DeviceOrder_Keyboard = 100;

  static InputOriginInfo EmptyBinding() { return {"?"}; }

  std::string description{};
  const Sprite* icon = nullptr;
  const Sprite* iconL = nullptr;
  int16_t deviceOrder = std::numeric_limits<int16_t>::max();
  int controlOrder = 0;
  std::string extraString{};  // Drawn over the icon, such as a raw button's number.
};

namespace InputDefines {

// The length beyond which an axis counts as input.
inline constexpr float AxisActiveValue_UI = 0.5f;
inline constexpr float AxisActiveValue_Game = 0.3f;

inline constexpr int kDirectionCount = 4;
inline constexpr int kSuiteCount = 2;
// Tables by command have this many entries.
inline constexpr size_t kCmdLimit = static_cast<size_t>(InputCmd::CharacterSpecial) + 1;

inline const std::array<Vec2, kDirectionCount> directionToAxis{Vec2(0, 1), Vec2(0, -1), Vec2(-1, 0),
                                                               Vec2(1, 0)};
constexpr int ToIndex(CmdAxisDirection direction) { return static_cast<int>(direction) - 1; }
constexpr CmdAxisDirection IndexToDir(int index) { return static_cast<CmdAxisDirection>(index + 1); }

std::span<const InputCmd> AxisCmds(InputSet set);
std::span<const InputCmd> ButtonCmds(InputSet set);
bool IsAxis(InputCmd cmd);
InputSet GetInputSet(InputCmd cmd);

bool IsConfigurable(InputCmd cmd, bool isKeyboard);
// The rows of the controls page, fixed ones included.
std::vector<InputCmdTarget> GetShowCmds(bool isKeyboard);

// Conjugates are one action seen from both sets, such as opening and closing the map.
std::optional<InputCmd> TryGetConjugateCmd(InputCmd cmd);
inline bool IsConjugateCmd(InputCmd cmd) { return TryGetConjugateCmd(cmd).has_value(); }
std::optional<InputCmdTarget> ConjugateOf(InputCmdTarget target);

}  // namespace InputDefines
}  // namespace game

template <>
struct std::hash<game::InputCmdTarget> {
  size_t operator()(game::InputCmdTarget t) const {
    return size_t(t.set) | size_t(t.cmd) << 8 | size_t(t.direction) << 16;
  }
};

template <>
struct std::hash<game::InputCmdActionBinding> {
  size_t operator()(game::InputCmdActionBinding b) const { return engine::HashOf(b.target, b.isHold); }
};

template <>
struct std::hash<game::InputBindingTarget> {
  size_t operator()(game::InputBindingTarget b) const { return engine::HashOf(b.target, b.suiteIndex()); }
};
