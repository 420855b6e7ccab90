#include "engine/reflect/json.h"
#include "game/input/bindings/input_setting.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

TEST(Bindings, AListNamesThePrimaryAndTheSecondaryControl) {
  const auto pair = FromJson<Binding<KeyCode>>(R"(["Return", "Space"])");
  EXPECT_EQ(pair.primaryKey, KeyCode::Return);
  EXPECT_EQ(pair.secondaryKey, KeyCode::Space);

  const auto lone = FromJson<Binding<KeyCode>>(R"("F")");
  EXPECT_EQ(lone.primaryKey, KeyCode::F);
  EXPECT_EQ(lone.secondaryKey, KeyCode::None);

  const auto pad = FromJson<Binding<GamepadControl>>(R"(["LeftStickDown", "DPadDown", 1])");
  EXPECT_EQ(pad.primaryKey, GamepadControl::LeftStickDown);
  EXPECT_EQ(pad.secondaryKey, GamepadControl::DPadDown);
  EXPECT_EQ(pad.primarySign, 1);
}

using DefaultBindings = MenuTest;

TEST_F(DefaultBindings, EveryKeyOfAPairDrivesItsCommandAndIsNamed) {
  const InputController& input = *InputController::Instance();
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::Confirm, CmdAxisDirection::None, InputSet::UI),
            "Enter/︺");
  EXPECT_EQ(input.GetCmdBindingDescription(InputCmd::SystemAxis, CmdAxisDirection::Down, InputSet::UI),
            "↓/S");
  const KeyCode attack =
      input.GetKeyboardCmdBinding({{InputSet::Game, InputCmd::Attack, CmdAxisDirection::None}});
  EXPECT_TRUE(attack == KeyCode::Mouse0 || attack == KeyCode::J) << static_cast<int>(attack);
}

}  // namespace
}  // namespace game
