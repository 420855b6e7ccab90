/*
 * Fixed tables sort the input commands by set, by axis or button, and by what each kind of device
 * shows or lets the player rebind. The functions are linear searches over these tables, so they
 * share no changing state and may be called in any order. Set lookup, the rows of the controls
 * page and the pairing of game and menu commands all rest on the same entries. A new command
 * therefore has to be entered by hand in each table that concerns it, since nothing derives one
 * table from another.
 */
#include "game/foundation/types/input_cmd.h"

namespace game::InputDefines {
namespace {

using enum InputCmd;

// Each command stands in one set only, which lets GetInputSet give a single answer. The order
// within these four arrays is also the order of the rows that GetShowCmds builds.
constexpr InputCmd kGameAxes[] = {AxisLeft, AxisRight};
constexpr InputCmd kUIAxes[] = {SystemAxis, SystemScroll};
constexpr InputCmd kGameButtons[] = {Interact, Roll,    Attack, Skill,   Support,    SkillUltra,      Pause,
                                     Map,      OpenMap, ZoomIn, ZoomOut, SwitchLock, CharacterSpecial};
// Shift, like RollOld, SwitchWeapon and Select, is in none of the four arrays, so its set is None
// and it gets no row.
constexpr InputCmd kUIButtons[] = {Confirm, Cancel, Action1,    Action2,    Start,
                                   Last,    Next,   SecondLast, SecondNext, CloseMap};
using SetCmds = std::pair<InputSet, std::span<const InputCmd>>;
// Both go through the game's set before the menus'.
constexpr SetCmds inputSetAxisCmds[] = {{InputSet::Game, kGameAxes}, {InputSet::UI, kUIAxes}};
// The spans point into the constant arrays above, which live as long as the program, so callers
// may keep what AxisCmds and ButtonCmds return.
constexpr SetCmds inputSetButtonCmds[] = {{InputSet::Game, kGameButtons}, {InputSet::UI, kUIButtons}};
// The game command comes first and the menu command second; TryGetConjugateCmd relies on that
// order for its names, and finds a partner from either side.
constexpr std::pair<InputCmd, InputCmd> buttonConjugatePairCmds[] = {{Pause, Start}, {OpenMap, CloseMap}};
// IsAxis reads this list, while GetInputSet and GetShowCmds read the arrays by set. An axis must
// be in both places, or it would have a set and rows and yet not count as an axis.
constexpr InputCmd allAxisCmds[] = {AxisLeft, AxisRight, SystemAxis, SystemScroll};
// Nothing asks for every button at once yet.
[[maybe_unused]] constexpr InputCmd allButtonCmds[] = {
    Interact, Roll,   Attack,  Skill,      Support,          SkillUltra, Pause,   Map,
    OpenMap,  ZoomIn, ZoomOut, SwitchLock, CharacterSpecial, Confirm,    Cancel,  Action1,
    Action2,  Start,  Last,    Next,       SecondLast,       SecondNext, CloseMap};

// A hidden command gets no row and cannot be rebound. Start and CloseMap are hidden on both kinds
// of device; their partners Pause and OpenMap are the ones shown.
constexpr InputCmd keyboardHideCmds[] = {AxisRight,  Start,   Last,    Next,    SecondLast,
                                         SecondNext, Action1, Action2, CloseMap};
// These keep their rows on the controls page but stay fixed on a keyboard.
constexpr InputCmd keyboardNonConfigurableCmds[] = {Pause, SystemAxis, SystemScroll, Confirm, Cancel};
constexpr InputCmd gamepadHideCmds[] = {Start, CloseMap};
// Being empty, it makes every command that is not hidden configurable on a gamepad.
constexpr std::span<const InputCmd> gamepadNonConfigurableCmds{};

// An empty list holds nothing, so the result is then false.
bool Holds(std::span<const InputCmd> cmds, InputCmd cmd) {
  return std::ranges::find(cmds, cmd) != cmds.end();
}
bool IsHidden(InputCmd cmd, bool isKeyboard) {
  return isKeyboard ? Holds(keyboardHideCmds, cmd) : Holds(gamepadHideCmds, cmd);
}
// A set without an entry, such as None, gives an empty span, so callers can loop over the result
// without a check.
std::span<const InputCmd> CmdsOf(std::span<const SetCmds> table, InputSet set) {
  const auto found = std::ranges::find(table, set, &SetCmds::first);
  return found == table.end() ? std::span<const InputCmd>{} : found->second;
}

}  // namespace

std::span<const InputCmd> AxisCmds(InputSet set) { return CmdsOf(inputSetAxisCmds, set); }

std::span<const InputCmd> ButtonCmds(InputSet set) { return CmdsOf(inputSetButtonCmds, set); }

bool IsAxis(InputCmd cmd) { return Holds(allAxisCmds, cmd); }

// Axes are tried before buttons, but the order does not affect the answer because no command is in
// both tables. A command found in neither gives None.
InputSet GetInputSet(InputCmd cmd) {
  for (const auto& [set, axes] : inputSetAxisCmds) {
    if (Holds(axes, cmd)) return set;
  }
  for (const auto& [set, buttons] : inputSetButtonCmds) {
    if (Holds(buttons, cmd)) return set;
  }
  return InputSet::None;
}

// The answer depends on the device: Pause is fixed on a keyboard but configurable on a gamepad,
// and Start is neither shown nor configurable on either. Only the hidden and fixed lists are
// consulted, not the sets, so a true result does not prove that the command belongs to one.
bool IsConfigurable(InputCmd cmd, bool isKeyboard) {
  if (IsHidden(cmd, isKeyboard)) return false;
  return !Holds(
      isKeyboard ? std::span<const InputCmd>(keyboardNonConfigurableCmds) : gamepadNonConfigurableCmds, cmd);
}

// Rows come out as game axes, game buttons, menu axes, then menu buttons. On a keyboard that is 4
// + 13 + 8 + 2 = 27 rows, since AxisRight and eight menu buttons are hidden; on a gamepad it is 8
// + 13 + 8 + 8 = 37.
std::vector<InputCmdTarget> GetShowCmds(bool isKeyboard) {
  std::vector<InputCmdTarget> rows;
  for (const auto& [set, axes] : inputSetAxisCmds) {
    for (const InputCmd axis : axes) {
      if (IsHidden(axis, isKeyboard)) continue;
      // An axis takes one row for each direction, as each is bound separately. Indices 0 to 3
      // become Up, Down, Left and Right; None, the axis as a whole, gets no row.
      for (int i = 0; i < kDirectionCount; ++i) rows.push_back({set, axis, IndexToDir(i)});
    }
    for (const InputCmd button : ButtonCmds(set)) {
      // The direction is left at its default, None, which marks the target as a button.
      if (!IsHidden(button, isKeyboard)) rows.push_back({set, button});
    }
  }
  return rows;
}

// The relation runs both ways: Pause gives Start and Start gives Pause. A command outside the
// pairs, such as Attack, gives an empty result.
std::optional<InputCmd> TryGetConjugateCmd(InputCmd cmd) {
  for (const auto& [inGame, inUI] : buttonConjugatePairCmds) {
    if (cmd == inGame || cmd == inUI) return cmd == inGame ? inUI : inGame;
  }
  return std::nullopt;
}

// The set is looked up from the partner command and the set in the argument is ignored, so OpenMap
// in Game becomes CloseMap in UI. The direction is carried over unchanged; as the pairs hold only
// buttons, it is normally None.
std::optional<InputCmdTarget> ConjugateOf(InputCmdTarget target) {
  const std::optional<InputCmd> cmd = TryGetConjugateCmd(target.cmd);
  return cmd ? std::optional(InputCmdTarget{GetInputSet(*cmd), *cmd, target.direction}) : std::nullopt;
}

}  // namespace game::InputDefines
