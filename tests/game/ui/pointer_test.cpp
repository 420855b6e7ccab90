// The interface can be worked with the mouse alone or with fingers alone. Either presses the on-screen
// buttons, and neither changes the kind of device whose buttons the hints show.
#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/ui_index.h"
#include "game/input/devices/input_device.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/controls/option_element.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/ui/widgets/event_widgets.h"
#include "game/ui/widgets/menu_tab.h"
#include "game/ui/widgets/ui_dropdown.h"
#include "generated/ml_key.h"

namespace game {
namespace {

enum class Hand { Mouse, Finger, Phone };  // the phone's interface, with fingers

class OnePointer : public MenuTest, public testing::WithParamInterface<Hand> {
 protected:
  void Configure(ApplicationConfig& config) override { config.touch = GetParam() == Hand::Phone; }
  static bool UsesFinger() { return GetParam() != Hand::Mouse; }

  static void Tap(UIRect& target) { Tap(target.WorldBounds().center); }
  static void Tap(Vec2 at) {
    if (!UsesFinger()) {
      InjectInput::MouseMove(at);
      Step(2);
      InjectInput::Key(KeyCode::Mouse0, true);
      Step(3);
      InjectInput::Key(KeyCode::Mouse0, false);
    } else {
      InjectInput::Finger(7, TouchPhase::Began, at);
      Step(3);
      InjectInput::Finger(7, TouchPhase::Ended, at);
    }
    Settle();
  }
  static void Tap(const Component& target) { Tap(UIRect::Of(target)); }

  // Presses and moves before it lets go.
  static void Drag(Vec2 from, Vec2 to) {
    constexpr int kSteps = 6;
    if (!UsesFinger()) {
      InjectInput::MouseMove(from);
      Step(2);
      InjectInput::Key(KeyCode::Mouse0, true);
    } else {
      InjectInput::Finger(7, TouchPhase::Began, from);
    }
    Step(2);
    for (int i = 1; i <= kSteps; ++i) {
      const Vec2 at = from + (to - from) * (static_cast<float>(i) / kSteps);
      UsesFinger() ? InjectInput::Finger(7, TouchPhase::Moved, at) : InjectInput::MouseMove(at);
      Step(1);
    }
    UsesFinger() ? InjectInput::Finger(7, TouchPhase::Ended, to) : InjectInput::Key(KeyCode::Mouse0, false);
    Settle();
  }

  // The hints still name the keys of the keyboard on key caps, or show the pad's glyphs.
  // The pad's hint is asked of the device in use, which an on-screen button's press takes over.
  static void ExpectHintsOf(InputDeviceType device, const UIPanel& panel, bool pressedOnScreen = false) {
    const InputController& input = *InputController::Instance();
    EXPECT_EQ(input.CurrentPhysicalDeviceType(), device);
    EXPECT_EQ(input.ShouldShowJoystickHint(), device == InputDeviceType::Joystick && !pressedOnScreen);
    // Texts that name the moves: a key for each way, or the stick as one.
    constexpr CmdAxisDirection kWays[] = {CmdAxisDirection::Up, CmdAxisDirection::Down};
    const auto wholeStick = input.GetCmdBindingOriginInfos(InputCmd::SystemAxis, {}, InputSet::UI).size();
    // One key for each way while the keys themselves are in use; after a press on the screen, the way as one.
    const bool keysInUse = Deref(input.CurrentInputDevice()).DeviceType() == InputDeviceType::KeyBoard;
    if (device != InputDeviceType::Virtual) {
      EXPECT_EQ(input.GetCmdDirsBindingOriginInfos(InputCmd::SystemAxis, kWays, InputSet::UI).size(),
                device == InputDeviceType::KeyBoard && keysInUse ? 2u : wholeStick);
    }
    int hints = 0;
    for (const InputCmdIcon* icon : panel.GetComponentsInChildren<InputCmdIcon>()) {
      if (!icon->iconImage || !icon->iconImage->Object().IsActive()) continue;
      ++hints;
      const bool keyCap = icon->fallbackKeyNameText && icon->fallbackKeyNameText->Object().IsActive();
      EXPECT_EQ(keyCap, device == InputDeviceType::KeyBoard) << icon->Object().name;
      if (keyCap) EXPECT_NE(icon->fallbackKeyNameText->Text(), "") << icon->Object().name;
    }
    EXPECT_EQ(hints > 0, device != InputDeviceType::Virtual);
  }
  // Keys on a desktop, whether the mouse or a finger presses; on a phone the buttons show no glyphs.
  static void ExpectHintsOfTheHand(const UIPanel& panel) {
    ExpectHintsOf(GetParam() == Hand::Phone ? InputDeviceType::Virtual : InputDeviceType::KeyBoard, panel);
  }

  // Changes the value of a row with the pointer alone.
  static void WorkRow(OptionElement& row) {
    const KeyControlButton& control = *row.button;
    const auto before = std::tuple(row.BoolValue, row.IntValue, row.FloatValue);
    switch (row.type) {
      case OptionElement::Type::Toggles: {
        const auto& toggles = control.multiToggles;
        const auto isOn = [](const Toggle* toggle) { return toggle->IsOn(); };
        const auto chosen = std::ranges::find_if(toggles, isOn);
        ASSERT_NE(chosen, toggles.end());
        Tap(**chosen);  // the group keeps the chosen one on
        EXPECT_TRUE((*chosen)->IsOn());
        EXPECT_EQ(row.IntValue, std::get<1>(before));
        const auto off = std::ranges::find_if(toggles, [](const Toggle* toggle) { return !toggle->IsOn(); });
        ASSERT_NE(off, toggles.end());
        Tap(**off);
        EXPECT_EQ(row.IntValue, off - toggles.begin());
        EXPECT_EQ(std::ranges::count_if(toggles, isOn), 1);
        break;
      }
      case OptionElement::Type::Slider: {
        const Bounds bounds = UIRect::Of(*control.slider).WorldBounds();
        const Vec2 low(bounds.Min().x + 2, bounds.center.y), high(bounds.Max().x - 2, bounds.center.y);
        const bool isHigh = row.FloatValue > control.slider->maxValue / 2;
        Tap(isHigh ? low : high);
        EXPECT_NE(row.FloatValue, std::get<2>(before));
        // Dragged from the middle to the other end, it ends there.
        Drag(bounds.center, isHigh ? high : low);
        EXPECT_EQ(row.FloatValue, isHigh ? control.slider->maxValue : control.slider->minValue);
        break;
      }
      case OptionElement::Type::DropDown: {
        Tap(*control.dropdown);
        ASSERT_TRUE(control.dropdown->IsExpanded());
        const auto& items = control.dropdown->GetComponent<Dropdown>()->Items();
        ASSERT_GE(items.size(), 2u);
        Tap(*items[row.IntValue == 0 ? 1 : 0]);
        EXPECT_FALSE(control.dropdown->IsExpanded());
        break;
      }
      case OptionElement::Type::Button: {
        int clicks = 0;
        row.OnButtonClicked = [&](OptionElement*) { ++clicks; };
        Tap(*control.button);
        EXPECT_EQ(clicks, 1);
        return;
      }
      default: return;
    }
    EXPECT_NE(std::tuple(row.BoolValue, row.IntValue, row.FloatValue), before);
  }

  // The nth shown control of that kind with that name.
  template <class T>
  static T& Shown(std::string_view name, int nth = 0) {
    for (T* control : UIIndex::Instance()->GetComponentsInChildren<T>()) {
      if (control->Object().IsActive() && control->Object().name == name && nth-- == 0) return *control;
    }
    ADD_FAILURE() << name;
    throw std::runtime_error("no such control");
  }
  using MenuTest::Shown;
  // The shown hint button with that description.
  template <class T>
  static T& Named(std::string_view description) {
    for (T* button : UIIndex::Instance()->GetComponentsInChildren<T>()) {
      if (button->Object().IsActive() && button->descText && button->descText->Text() == description)
        return *button;
    }
    ADD_FAILURE() << description;
    throw std::runtime_error("no such button");
  }

  static PanelConfirmCmdOnly& Dialog() { return dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel()); }

  // The title menu is back, with its focus where it was.
  static void ExpectTheTitle() {
    EXPECT_EQ(Top(), PanelType::Start);
    EXPECT_EQ(Focus(), "NewRun");
  }
};

// The focus follows the mouse over the menu and stays when the pointer leaves it or taps beside every
// control; a tap on a dialog's backdrop answers no and gives the focus back.
// A screen that opens under a mouse at rest lights up nothing beneath it until the mouse moves.
TEST_P(OnePointer, AControlLooksHoveredOnlyUnderAPointerThatMoved) {
  if (UsesFinger()) GTEST_SKIP() << "a finger does not hover";
  const auto secondRow = [](UIPanel& panel) -> Selectable& {
    const auto rows = panel.GetComponentsInChildren<OptionElement>();
    EXPECT_GE(rows.size(), 2u);
    return Deref(rows.at(1)->GetSelectable());
  };
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  Settle();
  const Vec2 over = UIRect::Of(secondRow(options)).WorldBounds().center;
  InjectInput::MouseMove(over);
  Settle();
  EXPECT_TRUE(secondRow(options).IsHighlighted());
  options.Pop();
  Settle();
  UIPanel& again = *UI().OpenPanel(PanelType::Options);
  Settle();
  EXPECT_FALSE(secondRow(again).IsHighlighted());
  EXPECT_EQ(secondRow(again).State(),
            secondRow(again).IsSelected() ? ControlState::Selected : ControlState::Normal);
  InjectInput::MouseMove(over + Vec2(3, 0));
  Settle();
  EXPECT_TRUE(secondRow(again).IsHighlighted());
}

TEST_P(OnePointer, KeepsTheFocusWhereverItTaps) {
  const Vec2 beside = UIRect::Of(Shown("NewRun")).WorldBounds().center + Vec2(0, 300);
  if (!UsesFinger()) {
    InjectInput::MouseMove(UIRect::Of(Shown("Talents")).WorldBounds().center);
    Settle();
    EXPECT_EQ(Focus(), "Talents");
    InjectInput::MouseMove(beside);
    Settle();
    EXPECT_EQ(Focus(), "Talents");
    Move(CmdAxisDirection::Up);
    EXPECT_EQ(Focus(), "NewRun") << "the keys go on from where the mouse left the focus";
  }
  Tap(beside);
  EXPECT_EQ(Focus(), "NewRun");
  EXPECT_EQ(Top(), PanelType::Start);

  const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?");
  Settle();
  ASSERT_TRUE(Dialog().buttonBg);
  Tap(Dialog().buttonBg->GetRect().WorldBounds().Min() + Vec2(4));
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_FALSE(answer.Result());
  ExpectTheTitle();
}

// The buttons of a hint bar press their commands: a click at once, a hold completed by the tap.
TEST_P(OnePointer, TheHintBarsButtonsPressTheirCommands) {
  std::string log;
  UINavigationLayer& menu = UI().CurrentPanel()->BaseLayer();
  menu.BindCmd(InputCmd::Action1, [&] { log += "click "; }, MLString("Mark"));
  menu.BindHoldCmd(InputCmd::Action2, [&] { log += "hold "; }, {}, "Erase");
  UINavigationSystem::Instance().Navigator.UpdateUIActionHints();
  Settle();
  ExpectHintsOfTheHand(*UI().CurrentPanel());
  Tap(Named<InputHintButton>("Mark"));
  EXPECT_EQ(log, "click ");
  Tap(Named<InputHintButton>("Erase"));
  EXPECT_EQ(log, "click hold ");
  ExpectTheTitle();
  ExpectHintsOfTheHand(*UI().CurrentPanel());
}

TEST_P(OnePointer, AnswersEachKindOfDialog) {
  struct Case {
    const char* name;
    bool isHold;
    bool yes;
  };
  for (const Case& shown : {Case{"yes", false, true}, Case{"no", false, false}, Case{"hold", true, true}}) {
    SCOPED_TRACE(shown.name);
    const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?", shown.isHold);
    Settle();
    ExpectHintsOfTheHand(Dialog());
    PanelConfirmCmdOnly& dialog = Dialog();
    Tap(*(shown.yes ? (shown.isHold ? dialog.holdYesButton : dialog.yesButton) : dialog.noButton));
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), shown.yes);
    ExpectTheTitle();
    ExpectHintsOfTheHand(*UI().CurrentPanel());
  }

  const Task<> message = UI().ShowMessageDialogAsync("read me");
  Settle();
  Tap(*Dialog().yesButton);
  EXPECT_TRUE(message.IsCompleted());
  ExpectTheTitle();

  std::string log;
  PanelConfirmCmdOnly* dialog = AskWhichWay(log);
  ExpectHintsOfTheHand(*dialog);
  std::vector<InputHintButton*> buttons;
  for (InputHintButton* button : dialog->GetComponentsInChildren<InputHintButton>()) {
    if (button->descText && button->descText->Text() == "Skip") buttons.push_back(button);
  }
  ASSERT_EQ(buttons.size(), 1u);
  Tap(*buttons[0]);
  EXPECT_EQ(log, "skip ");
  ExpectTheTitle();
}

// A tap answers with the button it lands on, also when the keys had moved the focus to another one.
TEST_P(OnePointer, AnswersWithTheTappedButtonWhereverTheFocusIs) {
  const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?");
  Settle();
  MenuTest::Tap(KeyCode::LeftArrow);
  Tap(*Dialog().yesButton);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(answer.Result());

  std::string log;
  AskWhichWay(log);
  MenuTest::Tap(KeyCode::LeftArrow);
  Tap(Named<InputHintButton>("Show me"));
  EXPECT_EQ(log, "show ");
  ExpectTheTitle();
}

TEST_P(OnePointer, PicksFromTheSelectionDialogs) {
  int chosen = -2;
  auto& selection = *UI().OpenPanel<PanelSelection>(PanelType::Selection);
  selection.Init("which", true, [&](int i) { chosen = i; }, 0, {"a", "b", "c"});
  Settle();
  ExpectHintsOfTheHand(selection);
  std::vector<SelectionElement*> options;
  for (SelectionElement* option : selection.GetComponentsInChildren<SelectionElement>()) {
    if (option->Object().IsActive()) options.push_back(option);
  }
  ASSERT_EQ(options.size(), 3u);
  Tap(*options[2]);
  EXPECT_EQ(chosen, -2) << "a tap on an option marks it";
  EXPECT_NE(Focus(), "");
  Tap(*selection.yesButton);
  EXPECT_EQ(chosen, 2);
  ExpectTheTitle();

  UI().OpenPanel<PanelSelection>(PanelType::Selection)
      ->Init("which", true, [&](int i) { chosen = i; }, 0, {"a", "b"});
  Settle();
  Tap(*selection.noButton);
  EXPECT_EQ(chosen, -1);
  ExpectTheTitle();

  auto& choices = *UI().OpenPanel<PanelSelectionsConfirm>(PanelType::SelectionsConfirm);
  choices.InitContent("pick", std::vector<MLString>{"one", "two", "three"}, [&](int i) { chosen = i; });
  Settle();
  std::vector<Button*> buttons;
  for (Button* button : choices.buttonLayoutRoot->GetComponentsInChildren<Button>()) {
    if (button->Object().IsActive()) buttons.push_back(button);
  }
  ASSERT_EQ(buttons.size(), 3u);
  Tap(*buttons[1]);
  EXPECT_EQ(chosen, 1);
  ExpectTheTitle();
}

// Each kind of row on the options' pages answers a tap, the tabs turn the pages, and the return hint closes.
TEST_P(OnePointer, ChangesTheOptionsAndTurnsTheirPages) {
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  Settle();
  ExpectHintsOfTheHand(options);
  std::vector<MenuTab*> tabs;
  for (MenuTab* tab : Deref(options.GetComponentInChildren<TopTabs>()).GetComponentsInChildren<MenuTab>()) {
    if (tab->Object().IsActive()) tabs.push_back(tab);
  }
  ASSERT_GE(tabs.size(), 3u);
  std::set<OptionElement::Type> worked;
  for (MenuTab* tab : tabs) {
    const UIPanel* before = UI().CurrentPanel();
    Tap(*tab);
    UIPanel& page = *UI().CurrentPanel();
    EXPECT_TRUE(tab == tabs.front() || &page != before) << tab->Object().name;
    EXPECT_EQ(page.ParentPanel, &options);
    // A page may keep its first selection to itself while the pointer is in use; it shows at the first key.
    EXPECT_TRUE(Focus() != "" || UINavigationSystem::Instance().Navigator.CurrentLayer()->Selecting())
        << page.Object().name;
    for (OptionElement* row : page.GetComponentsInChildren<OptionElement>()) {
      if (!row->Object().IsActive() || worked.contains(row->type)) continue;
      SCOPED_TRACE(row->textTitle ? row->textTitle->Text() : row->Object().name);
      WorkRow(*row);
      worked.insert(row->type);
      EXPECT_EQ(UI().CurrentPanel(), &page);
      EXPECT_NE(Focus(), "");
      ExpectHintsOfTheHand(options);
    }
  }
  EXPECT_EQ(worked, (std::set{OptionElement::Type::Slider, OptionElement::Type::Toggles,
                              OptionElement::Type::DropDown, OptionElement::Type::Button}));

  InputHintButton* back = nullptr;
  for (InputHintButton* hint : options.GetComponentsInChildren<InputHintButton>()) {
    if (hint->Object().IsActive() && hint->Cmd() == InputCmd::Cancel) back = hint;
  }
  ASSERT_TRUE(back);
  Tap(*back);
  ExpectTheTitle();
}

// From the title into a run, through the question, the heroes, a locked game mode and the difficulty; then
// the pause screen's tabs and its way back into the run.
TEST_P(OnePointer, StartsARunAndPausesIt) {
  Tap(Shown("NewRun"));
  Tap(Named<InputHintButton>("Skip"));
  ASSERT_EQ(Top(), PanelType::CharSelectPages);
  for (const int hero : {0, 1}) Tap(Shown<HoverButton>("Hero", hero));
  ExpectHintsOfTheHand(*UI().CurrentPanel());
  Tap(Shown<HoverButton>("Start"));
  ASSERT_EQ(Top(), PanelType::SelectDifficulty);
  Tap(Shown<HoverButton>("Mode", 1));  // the second game mode, still locked
  ASSERT_EQ(Top(), PanelType::SelectDifficulty);
  Tap(Shown<HoverButton>("Choice"));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));

  GameController::Instance()->OnPause();
  Settle();
  ASSERT_EQ(Top(), PanelType::Pause);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  ExpectHintsOfTheHand(pause);
  UIPanel* first = pause.GetOpeningPage();
  std::vector<MenuTab*> tabs;
  for (MenuTab* tab : pause.GetComponentsInChildren<MenuTab>()) {
    if (tab->Object().IsActive()) tabs.push_back(tab);
  }
  ASSERT_GE(tabs.size(), 2u);
  Tap(*tabs[1]);
  EXPECT_NE(pause.GetOpeningPage(), first);
  ExpectHintsOfTheHand(pause);
  Tap(*tabs[0]);
  ASSERT_EQ(pause.GetOpeningPage(), first);
  Tap(*dynamic_cast<PagePauseSystem&>(*first).resumeButton);
  EXPECT_NE(Top(), PanelType::Pause);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

// Descend pressed before the pair is picked says which hero is still to pick, and starts nothing; with the
// pair picked it goes on to the difficulty.
TEST_P(OnePointer, DescendBeforeThePairIsPickedSaysWhoIsStillToPick) {
  Tap(Shown("NewRun"));
  Tap(Named<InputHintButton>("Skip"));
  ASSERT_EQ(Top(), PanelType::CharSelectPages);
  const UIIndex& index = Deref(UIIndex::Instance());
  const auto told = [&](MLKey key) {
    return index.infoTextHighRoot->IsActive() && index.infoTextHigh->Text() == MLString(key).Value();
  };
  Tap(Shown<HoverButton>("Start"));
  EXPECT_TRUE(told(MLKey::ui_characterSelect_pickLeader));
  EXPECT_EQ(Top(), PanelType::CharSelectPages);
  Tap(Shown<HoverButton>("Hero", 0));
  Tap(Shown<HoverButton>("Start"));
  EXPECT_TRUE(told(MLKey::ui_characterSelect_pickPartner));
  EXPECT_EQ(Top(), PanelType::CharSelectPages);
  Tap(Shown<HoverButton>("Hero", 1));
  Tap(Shown<HoverButton>("Start"));
  EXPECT_EQ(Top(), PanelType::SelectDifficulty);
}

// Heroes are picked by quick taps alone: a tap on a card picks it at once (a double tap too), and the hint
// under a picked card offers to put it back rather than a "Choose" that would take the pick away; on a card
// that is not picked, a tap on "Choose" picks it.
TEST_P(OnePointer, PicksTheHeroesByQuickTaps) {
  Tap(Shown("NewRun"));
  Tap(Named<InputHintButton>("Skip"));
  ASSERT_EQ(Top(), PanelType::CharSelectPages);
  const auto quickTap = [](Vec2 at) {
    if (!UsesFinger()) {
      InjectInput::MouseMove(at);
      Step(1);
      InjectInput::Key(KeyCode::Mouse0, true);
      Step(1);
      InjectInput::Key(KeyCode::Mouse0, false);
    } else {
      InjectInput::Finger(7, TouchPhase::Began, at);
      Step(1);
      InjectInput::Finger(7, TouchPhase::Ended, at);
    }
    Step(1);
  };
  const auto pickedCount = [] {
    int count = 0;
    for (HoverButton* card : UIIndex::Instance()->GetComponentsInChildren<HoverButton>()) {
      const Transform* mark = card->Object().IsActive() && card->Object().name == "Hero"
                                  ? card->GetTransform().FindDescendant("Picked")
                                  : nullptr;
      count += mark && mark->Object().IsActive();
    }
    return count;
  };
  const std::string choose = MLString(MLKey::ui_characterSelect_choose).Value();
  const std::string putBack = MLString(MLKey::ui_characterSelect_putBack).Value();
  const auto hinted = [](const std::string& text) {
    for (InputHintButton* button : UIIndex::Instance()->GetComponentsInChildren<InputHintButton>())
      if (button->Object().IsActive() && button->descText && button->descText->Text() == text) return true;
    return false;
  };

  quickTap(UIRect::Of(Shown<HoverButton>("Hero", 0)).WorldBounds().center);
  quickTap(UIRect::Of(Shown<HoverButton>("Hero", 0)).WorldBounds().center);
  ASSERT_EQ(pickedCount(), 1) << "a double tap chooses the hero, and does not put him back";
  EXPECT_TRUE(hinted(putBack));
  EXPECT_FALSE(hinted(choose)) << "a picked hero is offered to be chosen again";
  MenuTest::Tap(KeyCode::RightArrow);  // the next card, not picked
  ASSERT_TRUE(hinted(choose));
  quickTap(UIRect::Of(Named<InputHintButton>(choose)).WorldBounds().center);
  Settle();
  EXPECT_EQ(pickedCount(), 2) << "the tap on Choose was lost";
  EXPECT_TRUE(Shown<HoverButton>("Start").interactable);
  EXPECT_EQ(Focus(), "Start");
  // One quick tap sets off, and one more on a difficulty starts the run.
  quickTap(UIRect::Of(Shown<HoverButton>("Start")).WorldBounds().center);
  Settle();
  ASSERT_EQ(Top(), PanelType::SelectDifficulty) << "the first tap on the start was lost";
  quickTap(UIRect::Of(Shown<HoverButton>("Choice")).WorldBounds().center);
  EXPECT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30))
      << "the tap on a difficulty was lost";
}

// With a pad in hand, a press of an on-screen button leaves the pad's buttons in the hints on a desktop. On a
// phone the fingers are a device of their own, and the buttons turn back to them.
TEST_P(OnePointer, KeepsThePadsButtonsInTheHints) {
  const InputDeviceType afterAPress =
      GetParam() == Hand::Phone ? InputDeviceType::Virtual : InputDeviceType::Joystick;
  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  Step(2);
  pad->values[GamepadControl::LeftStickY] = 1;
  StepSeconds(0.05f);
  pad->values[GamepadControl::LeftStickY] = 0;
  Settle();
  ASSERT_TRUE(InputController::Instance()->IsUsingGamepadDevice());

  int chosen = -2;
  auto& selection = *UI().OpenPanel<PanelSelection>(PanelType::Selection);
  selection.Init("which", true, [&](int i) { chosen = i; }, 0, {"a", "b", "c"});
  Settle();
  ExpectHintsOf(InputDeviceType::Joystick, selection);
  std::vector<SelectionElement*> options;
  for (SelectionElement* option : selection.GetComponentsInChildren<SelectionElement>()) {
    if (option->Object().IsActive()) options.push_back(option);
  }
  ASSERT_EQ(options.size(), 3u);
  Tap(*options[1]);
  ExpectHintsOf(InputDeviceType::Joystick, selection);
  Tap(*selection.yesButton);
  EXPECT_EQ(chosen, 1);

  const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?");
  Settle();
  Tap(*Dialog().noButton);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_FALSE(answer.Result());
  const Task<bool> again = UI().ShowConfirmDialogAsync("sure?");
  Settle();
  ExpectHintsOf(afterAPress, Dialog(), /*pressedOnScreen=*/true);
  Dialog().Close(true);
  Settle();
  ExpectTheTitle();
}

std::string NameOf(const testing::TestParamInfo<Hand>& info) {
  switch (info.param) {
    case Hand::Mouse: return "Mouse";
    case Hand::Finger: return "Finger";
    case Hand::Phone: return "Phone";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(MouseOrFinger, OnePointer, testing::Values(Hand::Mouse, Hand::Finger, Hand::Phone),
                         NameOf);

}  // namespace
}  // namespace game
