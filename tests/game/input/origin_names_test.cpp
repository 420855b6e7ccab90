/*
 * Checks the names under which gamepad controls and keyboard keys are shown. The gamepad test
 * fills the lists of an InputOriginSettings by hand, runs Init over them and then looks controls
 * up by pad style, control and sign. The key test needs no settings and asks KeyCodeExtension
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/reflect/json.h"
#include "game/input/bindings/input_origin_settings.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Control = GamepadControl;
using Names = InputOriginSettings;
using OriginNames = EngineTest;

Names::Origin Entry(Control control, std::string name) {
  Names::Origin origin;
  origin.gamepadOrigin = control;
  origin.name = std::move(name);
  return origin;
}

// A family's own entry first, else the common one; the raw buttons and analogs all go by the common entry of
// the first of them, with their number (and the analog's half) drawn over it.
TEST_F(OriginNames, AControlIsNamedByItsFamilyOrElseInCommon) {
  Names names;
  // Only Action1 has an entry of the family's own, so Action2 on the same pad has to fall back to
  // the common list.
  names.xboxSettings = {Entry(Control::Action1, "A")};
  names.commonSettings = {Entry(Control::Action1, "South"), Entry(Control::Action2, "East"),
                          Entry(Control::Analog0, "Axis"), Entry(Control::Button0, "Button")};
  names.Init();
  struct Case {
    GamepadDeviceStyle style;
    Control control;
    int sign;
    // Empty where neither list has an entry and the lookup must return nothing.
    std::optional<std::string> name;
    int order;
    std::string extra;
  };
  using enum GamepadDeviceStyle;
  // Button0 + 3 is looked up as Button0, which gives "Button" with "3" as the extra text. Analog0
  // + 2 with sign -1 gives "Axis" with "2-", and sign 0 leaves the half out.
  const Case cases[] = {
      {XboxOne, Control::Action1, 0, "A", 19, ""},
      {XboxOne, Control::Action2, 0, "East", 20, ""},
      {PlayStation2, Control::Action1, 0, "South", 19, ""},
      {NintendoSwitch, Control::Button0 + 3, 0, "Button", 500, "3"},
      {Unknown, Control::Analog0 + 2, -1, "Axis", 400, "2-"},
      {Unknown, Control::Analog0 + 2, 1, "Axis", 400, "2+"},
      {Unknown, Control::Analog0 + 2, 0, "Axis", 400, "2"},
      {XboxOne, Control::LeftBumper, 0, std::nullopt, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.style, c.control, c.sign));
    const std::optional<InputOriginInfo> info = names.TryGetGamepadOriginInfo(c.style, c.control, c.sign);
    ASSERT_EQ(info.has_value(), c.name.has_value());
    if (!info) continue;
    EXPECT_EQ(info->description, *c.name);
    EXPECT_EQ(info->deviceOrder, InputOriginInfo::DeviceOrder_Gamepad);
    EXPECT_EQ(info->controlOrder, c.order);
    EXPECT_EQ(info->extraString, c.extra);
  }
  EXPECT_FALSE(names.TryGetMetaOriginInfo(MetaControlType::None));

  // The same control twice in one list is refused by Init, while Action1 in both the Xbox and the
  // common list was accepted above.
  names.psSettings = {Entry(Control::Action1, "Cross"), Entry(Control::Action1, "Circle")};
  EXPECT_THROW(names.Init(), DataError);
}

TEST(KeyNames, AKeyHasAShortNameAndAnIconName) {
  struct Case {
    KeyCode key;
    std::string simple;
    std::string icon;
  };
  // Keypad Enter and minus share their icon with the main keys and differ only in the short name;
  // Keypad7 has an icon name of its own. None still gets a visible placeholder.
  const Case cases[] = {
      {KeyCode::KeypadEnter, "(Pad)Enter", "Enter"},
      {KeyCode::Home, "Home", "Home"},
      {KeyCode::Space, "︺", "Space"},
      {KeyCode::Minus, "-", "S1"},
      {KeyCode::KeypadMinus, "(Pad)-", "S1"},
      {KeyCode::Slash, "/", "S11"},
      {KeyCode::Alpha3, "3", "3"},
      {KeyCode::Keypad7, "Num7", "Num7"},
      {KeyCode::A, "A", "A"},
      {KeyCode::None, "[?]", "None"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeExtension::GetSimpleName(c.key), c.simple) << c.icon;
    EXPECT_EQ(KeyCodeExtension::GetIconName(c.key), c.icon) << c.simple;
  }
}

}  // namespace
}  // namespace game
