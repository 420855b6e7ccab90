/*
 * Checks the displayed name of a command against expected English and Chinese text: each row
 * switches the shared MultiLanguage instance, then asks the static GetCmdName for two axis
 * directions and a plain button.
 */
#include <gtest/gtest.h>

#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/input/input_controller.h"
#include "support/engine_test.h"

namespace game {
namespace {

using CmdNames = engine::EngineTest;

// A direction joins its command as each language says it, not always after a space.
TEST_F(CmdNames, ADirectionReadsNaturallyInEachLanguage) {
  MultiLanguage& texts = *MultiLanguage::Instance();
  const InputCmdTarget moveUp = InputCmdTarget::GameAxis(InputCmd::AxisLeft, CmdAxisDirection::Up);
  const InputCmdTarget aimLeft = InputCmdTarget::GameAxis(InputCmd::AxisRight, CmdAxisDirection::Left);
  const struct {
    const Language* language;
    std::string moveUp, aimLeft, attack;
  } cases[] = {{Language::En(), "Move up", "Aim left", "Attack"},
               {Language::Sc(), "向上移动", "向左瞄准", "攻击"}};
  for (const auto& row : cases) {
    // The switch has to come first: GetCmdName is passed no language, so its answer depends on the
    // one currently set.
    ASSERT_TRUE(texts.SetLanguage(row.language));
    EXPECT_EQ(InputController::GetCmdName(moveUp), row.moveUp);
    EXPECT_EQ(InputController::GetCmdName(aimLeft), row.aimLeft);
    EXPECT_EQ(InputController::GetCmdName(InputCmdTarget::GameButton(InputCmd::Attack)), row.attack);
  }
  // The last row leaves Chinese set on the shared instance.
  texts.SetLanguage(Language::En());
}

}  // namespace
}  // namespace game
