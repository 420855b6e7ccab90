// A pad that the game has no profile for, plugged in at the title, is offered its mapping there, once in a
// start of the game, also when the player declines.
#include <gmock/gmock.h>

#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/controls/panel_unknown_gamepad_mapping.h"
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

// A pad without a profile opens on the choice of its style, the first one marked: selecting another only
// marks that one, and confirming maps the pad in the style last selected.
TEST_F(UnknownGamepad, ItsStyleIsSelectedThenConfirmed) {
  auto pad = std::make_shared<SimulatedGamepad>();
  pad->name = "Workshop pad";
  pad->style = std::nullopt;
  Gamepads::Plug(pad);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Confirm; }, 2));
  Tap(KeyCode::Escape);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 2));
  UIController::Instance()->OpenPanel(PanelType::GamepadMapping);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::GamepadMapping; }, 2));
  Settle();
  auto& panel =
      Deref(UIController::Instance()->GetPanel<PanelUnknownGamepadMapping>(PanelType::GamepadMapping));
  ASSERT_EQ(panel.inputTypeButtons.size(), 3u);
  const auto nameColor = [&](size_t i) {
    return Deref(panel.inputTypeButtons[i]->GetComponentInChildren<Label>()).color;
  };
  ASSERT_TRUE(panel.panelSelectInputType->IsActive());
  const Color lit = nameColor(0), dim = nameColor(1);
  EXPECT_NE(lit, dim) << "the first style is marked";

  Deref(UINavigationSystem::Instance().Navigator.CurrentLayer())
      .SelectElement(panel.inputTypeButtons[1].Get());
  Settle();
  EXPECT_EQ(nameColor(1), lit);
  EXPECT_EQ(nameColor(0), dim);
  EXPECT_TRUE(panel.panelSelectInputType->IsActive()) << "selecting is not confirming";
  Press(InputCmd::Confirm);
  Settle();
  EXPECT_FALSE(panel.panelSelectInputType->IsActive());
  ASSERT_TRUE(panel.panelRealMapping->IsActive());
  EXPECT_EQ(Deref(panel.panelRealMapping->GetComponentInChildren<GamepadBindingMap>()).style,
            GamepadStyle::Ps);
  panel.Pop();
  Settle();
  Gamepads::Unplug(*pad);
}

}  // namespace
}  // namespace game
