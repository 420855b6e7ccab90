// A pad that the game has no profile for, plugged in at the title, is offered its mapping there, once in a
// start of the game, also when the player declines.
#include <gmock/gmock.h>

#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using UnknownGamepad = MenuTest;

std::string ShownTexts() {
  std::string texts;
  for (const Label* label :
       Deref(UIController::Instance()->CurrentPanel()).GetComponentsInChildren<Label>()) {
    if (label->Object().IsActive()) texts += label->Text() + "\n";
  }
  return texts;
}

TEST_F(UnknownGamepad, TheTitleOffersItsMappingOnce) {
  ASSERT_EQ(Top(), PanelType::Start);
  auto pad = std::make_shared<SimulatedGamepad>();
  pad->name = "Workshop pad";
  pad->style = std::nullopt;
  Gamepads::Plug(pad);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Confirm; }, 2)) << "the title asks";
  EXPECT_THAT(ShownTexts(),
              testing::HasSubstr(MLString(MLKey::ui_options_unknownGamepad_unknowHint).Value()));
  Tap(KeyCode::Escape);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 2));
  StepSeconds(1);
  EXPECT_EQ(Top(), PanelType::Start) << "declined, it is not offered again";
  Gamepads::Unplug(*pad);
}

}  // namespace
}  // namespace game
