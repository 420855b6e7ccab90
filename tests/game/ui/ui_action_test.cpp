/*
 * Builds actions from callbacks of different signatures and checks that the signature settles the
 * action's kind and what the callback is handed. Callbacks leave a trace, as strings in a list or
 * amounts added to a counter, so a test can tell which one ran and with what. Each Invoke here
 * passes a null element and no sound; the ready-made command and panel actions are only inspected,
 * never invoked.
 */
#include "game/ui/navigation/ui_action.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Kind = UIAction::ActionType;

// Each kind hands its callback what it names; without an element the control is null too.
TEST(UIActions, EachKindIsGivenItsArguments) {
  std::vector<std::string> heard;
  // An object that is not a bool has to hold exactly an int, or any_cast throws.
  const auto text = [](const std::any& object) {
    return object.type() == typeid(bool) ? (std::any_cast<bool>(object) ? "true" : "false")
                                         : std::to_string(std::any_cast<int>(object));
  };
  struct Case {
    UIAction action;
    Kind kind;
    std::vector<std::string> expected;
  };
  // The callbacks keep references to the list and the formatter above, so both must outlive this
  // table.
  Case cases[] = {
      {UIAction(), Kind::Action_None, {}},
      {UIAction([&] { heard.push_back("none"); }), Kind::Action_NoArg, {"none"}},
      {UIAction([&](Selectable* control) { heard.push_back(control ? "control" : "null control"); }),
       Kind::Action_Selecting,
       {"null control"}},
      {UIAction([&](UINavigationElement* element) { heard.push_back(element ? "element" : "null element"); }),
       Kind::Action_SelectingElement,
       {"null element"}},
      {UIAction(UIAction::WithObject([&](const std::any& object) { heard.push_back(text(object)); }), 7),
       Kind::Action_Object,
       {"7"}},
      {UIAction::ArgT([&](bool on) { heard.push_back(on ? "true" : "false"); }, true),
       Kind::Action_GenericObject,
       {"true"}},
      {UIAction(UIAction::WithSelectingObject([&](Selectable* control, const std::any& object) {
                  heard.push_back((control ? "control " : "null control ") + text(object));
                }),
                3),
       Kind::Action_Selecting_Object,
       {"null control 3"}},
      {UIAction(UIAction::WithElementObject([&](UINavigationElement* element, const std::any& object) {
                  heard.push_back((element ? "element " : "null element ") + text(object));
                }),
                4),
       Kind::Action_SelectingElement_Object,
       {"null element 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.kind));
    // One list serves all the rows: uncleared, the second row's "none" would still stand before
    // the third's "null control". The empty action expects an empty list, so invoking it must do
    // nothing.
    heard.clear();
    EXPECT_EQ(c.action.type, c.kind);
    c.action.Invoke(nullptr, /*playSound=*/false);
    EXPECT_EQ(heard, c.expected);
  }
}

// A new callback keeps the action's kind; one that does not fit it is a fault of the caller, not a silent
// call with the wrong arguments.
TEST(UIActions, ResettingTheCallbackKeepsTheKind) {
  int calls = 0;
  UIAction plain([&] { ++calls; });
  // The amounts tell the callbacks apart: 10 means the new one ran alone, 1 the old one, 11 both.
  plain.ResetAction([&] { calls += 10; });
  EXPECT_EQ(plain.type, Kind::Action_NoArg);
  plain.Invoke(nullptr, false);
  EXPECT_EQ(calls, 10);

  UIAction withElement([&](UINavigationElement*) { ++calls; });
  // The mismatch is accepted here and surfaces only at Invoke. The count staying at 10 shows that
  // neither the old callback nor the new one ran.
  withElement.ResetAction([&] { calls += 100; });
  EXPECT_EQ(withElement.type, Kind::Action_SelectingElement);
  EXPECT_THROW(withElement.Invoke(nullptr, false), std::bad_variant_access);
  EXPECT_EQ(calls, 10);
}

TEST(UIActions, SendingACommandCarriesTheCommand) {
  const UIAction action = UIAction::SendCmd(InputCmd::Action2);
  EXPECT_EQ(action.type, Kind::Action_Object);
  // The cast names the exact type: a command stored as a plain int would throw here.
  EXPECT_EQ(std::any_cast<InputCmd>(action.obj), InputCmd::Action2);
  EXPECT_EQ(UIAction::OpenPanel(PanelType::Options).type, Kind::Action_NoArg);
  EXPECT_EQ(UIAction().SoundEffect(), AudioUseType::UIDefault);
  EXPECT_EQ(UIAction().NoSound().SoundEffect(), AudioUseType::None);
}

}  // namespace
}  // namespace game
