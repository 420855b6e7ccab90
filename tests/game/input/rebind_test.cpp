#include "game/input/input_controller.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

class Rebind : public MenuTest {};

InputBindingTarget Slot(InputCmd cmd, int suite) { return {InputCmdTarget::GameButton(cmd), suite, true}; }

// Giving one action a key that another holds and agreeing to swap hands the other action the first one's
// old key, whichever of its slots was rebound, and nothing when that slot held none; declining changes
// nothing.
TEST_F(Rebind, ASwapHandsTheOtherActionTheOldKey) {
  InputController& input = *InputController::Instance();
  struct Case {
    int suite;
    bool swap;
  };
  for (const Case& test : {Case{0, true}, Case{1, true}, Case{0, false}, Case{1, false}}) {
    SCOPED_TRACE(fmt::format("suite {} swap {}", test.suite, test.swap));
    input.ResetBindings(true, false);
    const KeyCode mapKey = input.GetKeyboardCmdBinding(Slot(InputCmd::Map, 0));
    ASSERT_NE(mapKey, KeyCode::None);
    const KeyCode oldKey = input.GetKeyboardCmdBinding(Slot(InputCmd::Roll, test.suite));
    std::optional<RebindResult> result;
    bool asked = false;
    input.BeginRebind(
        Slot(InputCmd::Roll, test.suite), [&](InputBindingTarget, RebindResult end) { result = end; },
        [&](InputBindingTarget other, std::function<void(bool)> answer) {
          asked = true;
          EXPECT_EQ(other.target.cmd, InputCmd::Map);
          answer(test.swap);
        });
    Step(2);
    InjectInput::Key(mapKey, true);
    Step(2);
    InjectInput::Key(mapKey, false);
    Step(2);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(asked);
    EXPECT_EQ(*result, test.swap ? RebindResult::SucceedReplace : RebindResult::CanceledReplace);
    EXPECT_EQ(input.GetKeyboardCmdBinding(Slot(InputCmd::Roll, test.suite)), test.swap ? mapKey : oldKey);
    EXPECT_EQ(input.GetKeyboardCmdBinding(Slot(InputCmd::Map, 0)), test.swap ? oldKey : mapKey)
        << "the map takes the old key, or none when there was none";
  }
  input.ResetBindings(true, false);
}

// A key that the rebound action holds in its other slot moves between its own two slots on a swap: the action
// keeps it, so nothing is refused, whether the slot it comes to was empty or held a key that goes back.
TEST_F(Rebind, AnActionsOwnKeyChangesSlotsOnASwap) {
  InputController& input = *InputController::Instance();
  for (const InputCmd cmd : {InputCmd::Roll, InputCmd::Attack}) {
    SCOPED_TRACE(fmt::format("{}", cmd));
    input.ResetBindings(true, false);
    const KeyCode first = input.GetKeyboardCmdBinding(Slot(cmd, 0));
    const KeyCode second = input.GetKeyboardCmdBinding(Slot(cmd, 1));
    ASSERT_NE(first, KeyCode::None);
    std::optional<RebindResult> result;
    bool asked = false;
    input.BeginRebind(
        Slot(cmd, 1), [&](InputBindingTarget, RebindResult end) { result = end; },
        [&](InputBindingTarget other, std::function<void(bool)> answer) {
          asked = true;
          EXPECT_EQ(other, Slot(cmd, 0));
          answer(true);
        });
    Step(2);
    InjectInput::Key(first, true);
    Step(2);
    InjectInput::Key(first, false);
    Step(2);
    EXPECT_TRUE(asked);
    EXPECT_EQ(result, RebindResult::SucceedReplace);
    EXPECT_EQ(input.GetKeyboardCmdBinding(Slot(cmd, 1)), first);
    EXPECT_EQ(input.GetKeyboardCmdBinding(Slot(cmd, 0)), second);
  }
  input.ResetBindings(true, false);
}

}  // namespace
}  // namespace game
