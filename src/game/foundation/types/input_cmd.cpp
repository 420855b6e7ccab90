#include "game/foundation/types/input_cmd.h"

namespace game::InputDefines {
namespace {

using enum InputCmd;

constexpr InputSet kSets[] = {InputSet::Game, InputSet::UI};
constexpr InputCmd kGameAxes[] = {AxisLeft, AxisRight};
constexpr InputCmd kUIAxes[] = {SystemAxis, SystemScroll};
constexpr InputCmd kGameButtons[] = {Interact, Roll,    Attack, Skill,   Support,    SkillUltra,       Pause,
                                     Map,      OpenMap, ZoomIn, ZoomOut, SwitchLock, CharacterSpecial, Shift};
constexpr InputCmd kUIButtons[] = {Confirm, Cancel, Action1,    Action2,    Start,
                                   Last,    Next,   SecondLast, SecondNext, CloseMap};
constexpr std::pair<InputCmd, InputCmd> kConjugates[] = {{Pause, Start}, {OpenMap, CloseMap}};

constexpr InputCmd kKeyboardHidden[] = {AxisRight,  Start,   Last,    Next,    SecondLast,
                                        SecondNext, Action1, Action2, CloseMap};
constexpr InputCmd kKeyboardFixed[] = {Pause, SystemAxis, SystemScroll, Confirm, Cancel};
constexpr InputCmd kGamepadHidden[] = {Start, CloseMap};

bool Holds(std::span<const InputCmd> cmds, InputCmd cmd) {
  return std::ranges::find(cmds, cmd) != cmds.end();
}
bool IsHidden(InputCmd cmd, bool isKeyboard) {
  return isKeyboard ? Holds(kKeyboardHidden, cmd) : Holds(kGamepadHidden, cmd);
}

}  // namespace

std::span<const InputCmd> AxisCmds(InputSet set) {
  if (set == InputSet::None) return {};
  return set == InputSet::Game ? kGameAxes : kUIAxes;
}

std::span<const InputCmd> ButtonCmds(InputSet set) {
  if (set == InputSet::Game) return kGameButtons;
  if (set == InputSet::UI) return kUIButtons;
  return {};
}

bool IsAxis(InputCmd cmd) { return Holds(kGameAxes, cmd) || Holds(kUIAxes, cmd); }

InputSet GetInputSet(InputCmd cmd) {
  for (const InputSet set : kSets) {
    if (Holds(AxisCmds(set), cmd) || Holds(ButtonCmds(set), cmd)) return set;
  }
  return InputSet::None;
}

bool IsConfigurable(InputCmd cmd, bool isKeyboard) {
  return !IsHidden(cmd, isKeyboard) && !(isKeyboard && Holds(kKeyboardFixed, cmd));
}

std::vector<InputCmdTarget> GetShowCmds(bool isKeyboard) {
  std::vector<InputCmdTarget> rows;
  for (const InputSet set : kSets) {
    for (const InputCmd axis : AxisCmds(set)) {
      for (int i = 0; i < kDirectionCount; ++i) rows.push_back({set, axis, IndexToDir(i)});
    }
    for (const InputCmd button : ButtonCmds(set)) rows.push_back({set, button});
  }
  std::erase_if(rows, [&](InputCmdTarget row) { return IsHidden(row.cmd, isKeyboard); });
  return rows;
}

std::optional<InputCmd> TryGetConjugateCmd(InputCmd cmd) {
  for (const auto& [inGame, inUI] : kConjugates) {
    if (cmd == inGame || cmd == inUI) return cmd == inGame ? inUI : inGame;
  }
  return std::nullopt;
}

std::optional<InputCmdTarget> ConjugateOf(InputCmdTarget target) {
  const std::optional<InputCmd> cmd = TryGetConjugateCmd(target.cmd);
  return cmd ? std::optional(InputCmdTarget{GetInputSet(*cmd), *cmd, target.direction}) : std::nullopt;
}

}  // namespace game::InputDefines
