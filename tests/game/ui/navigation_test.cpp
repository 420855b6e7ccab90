// The interface can be worked with one device alone, shows that device's buttons, and keeps its pauses and
// its focus straight whatever the handlers do.
#include <gmock/gmock.h>

#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/options_data.h"
#include "game/input/input_controller.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/controls/option_element.h"
#include "game/ui/menus/controls/panel_first_control_settings.h"
#include "game/ui/menus/controls/panel_options_control_settings.h"
#include "game/ui/menus/panel_char_select_pages.h"
#include "game/ui/menus/panel_start.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/ui/widgets/ui_dropdown.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

class OneDevice : public OneDeviceMenuTest {
 protected:
  // Every hint on screen shows a glyph of the pad, or a key cap with the key's name.
  void ExpectHintsOfTheDevice(const UIPanel& panel) {
    int hints = 0;
    for (const InputCmdIcon* icon : panel.GetComponentsInChildren<InputCmdIcon>()) {
      if (!icon->iconImage || !icon->iconImage->Object().IsActive()) continue;
      ++hints;
      const bool keyCap = icon->fallbackKeyNameText && icon->fallbackKeyNameText->Object().IsActive();
      EXPECT_EQ(keyCap, !UsesPad()) << icon->Object().name;
      if (keyCap) EXPECT_NE(icon->fallbackKeyNameText->Text(), "") << icon->Object().name;
    }
    EXPECT_GT(hints, 0);
  }
};

TEST_P(OneDevice, AnswersDialogsAndShowsItsOwnButtons) {
  const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?");
  Settle();
  ExpectHintsOfTheDevice(*UI().CurrentPanel());
  Do(InputCmd::Confirm);
  EXPECT_TRUE(answer.Result());

  int chosen = -1;
  UI().OpenPanel<PanelSelection>(PanelType::Selection)
      ->Init("which", false, [&](int i) { chosen = i; }, 0, {"a", "b", "c"});
  Settle();
  ExpectHintsOfTheDevice(*UI().CurrentPanel());
  Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  Do(InputCmd::Confirm);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_EQ(Focus(), "NewRun");
}

// Each row of the options takes the focus in turn, and a switch changes with a sideways press.
TEST_P(OneDevice, WalksAndChangesTheOptions) {
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  Settle();
  std::set<std::string> visited;
  int changed = 0;
  for (int row = 0; row < 30; ++row) {
    ASSERT_NE(Focus(), "") << "after row " << row;
    visited.insert(Focus());
    OptionElement* element = nullptr;
    for (OptionElement* candidate : options.GetComponentsInChildren<OptionElement>()) {
      if (candidate->IsSelected()) element = candidate;
    }
    if (element) {
      const auto before = std::pair(element->BoolValue, element->IntValue);
      Do(InputCmd::SystemAxis, CmdAxisDirection::Right);
      if (std::pair(element->BoolValue, element->IntValue) != before) {
        ++changed;
        Do(InputCmd::SystemAxis, CmdAxisDirection::Left);
        EXPECT_EQ(std::pair(element->BoolValue, element->IntValue), before) << Focus();
      }
    }
    Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  }
  EXPECT_GE(visited.size(), 3u);
  EXPECT_GT(changed, 0);
  ExpectHintsOfTheDevice(options);
  Do(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_EQ(Focus(), "NewRun");
}

// A row that opens a list puts Enter on the hint bar beside Back, and Enter opens the list.
TEST_P(OneDevice, ARowThatOpensAListHintsAtEnter) {
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  Settle();
  const auto hinted = [] {
    std::set<InputCmd> cmds;
    for (const UIActionHints* bar : Scenes::FindComponents<UIActionHints>()) {
      if (!bar->Visible()) continue;
      for (const UIActionHints::HintInfo& hint : bar->Hints()) cmds.insert(hint.target.target.cmd);
    }
    return cmds;
  };
  int lists = 0;
  for (int row = 0; row < 30 && lists == 0; ++row) {
    for (OptionElement* element : options.GetComponentsInChildren<OptionElement>()) {
      if (!element->IsSelected() || element->type != OptionElement::Type::DropDown) continue;
      ++lists;
      EXPECT_THAT(hinted(), testing::IsSupersetOf({InputCmd::Confirm, InputCmd::Cancel})) << Focus();
      Do(InputCmd::Confirm);
      EXPECT_TRUE(element->button->dropdown->IsExpanded()) << Focus();
      // The open list has no key bar of its own, and its bindings name no hints; Cancel still closes it.
      EXPECT_THAT(hinted(), testing::Not(testing::Contains(InputCmd::Confirm))) << "in the open list";
      Do(InputCmd::Cancel);
      EXPECT_FALSE(element->button->dropdown->IsExpanded()) << Focus();
    }
    Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  }
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(Top(), PanelType::Options);
}

// In a run the pause screen shows the device's buttons, turns its tabs with the tab commands, and keeps a
// focus on its first page.
TEST_P(OneDevice, PausesARunWithItsButtonsAndTabs) {
  StartARun();  // with the keys
  GameController::Instance()->OnPause();
  Settle();
  if (UsesPad()) PressOnPad(InputCmd::SystemAxis, CmdAxisDirection::Up);
  ASSERT_EQ(Top(), PanelType::Pause);
  auto& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  EXPECT_EQ(Focus(), "Resume");
  ExpectHintsOfTheDevice(pause);
  UIPanel* first = pause.GetOpeningPage();
  Do(InputCmd::Next);
  UIPanel* second = pause.GetOpeningPage();
  EXPECT_NE(second, first);
  ExpectHintsOfTheDevice(pause);
  Do(InputCmd::Last);
  EXPECT_EQ(pause.GetOpeningPage(), first);
  EXPECT_EQ(Focus(), "Resume");
  Do(InputCmd::Cancel);
  EXPECT_NE(Top(), PanelType::Pause);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

// The second game mode is on the difficulty page from the start, but refused until a hero has beaten the
// first chapter's boss. Then the mode chosen there is the run's, and the one the page offers next time.
TEST_P(OneDevice, OffersTheSecondGameModeOnceTheFirstBossHasFallen) {
  const auto toTheDifficulties = [this] {
    for (const InputCmd cmd : {InputCmd::Confirm, InputCmd::Action2, InputCmd::Confirm}) Do(cmd);
    Do(InputCmd::SystemAxis, CmdAxisDirection::Right);
    Do(InputCmd::Confirm), Do(InputCmd::Confirm);
    ASSERT_EQ(Top(), PanelType::SelectDifficulty);
  };
  const auto toIntense = [this] {
    for (const auto way : {CmdAxisDirection::Up, CmdAxisDirection::Up, CmdAxisDirection::Right})
      Do(InputCmd::SystemAxis, way);
    ASSERT_EQ(Focus(), "Mode");
  };
  ASSERT_NO_FATAL_FAILURE(toTheDifficulties());
  const auto& page = Deref(dynamic_cast<PanelSelectDifficulty*>(UI().CurrentPanel()));
  EXPECT_EQ(page.ChosenMode(), GameMode::Classic);
  ASSERT_NO_FATAL_FAILURE(toIntense());
  EXPECT_EQ(page.descText->Text(), MLString(MLKey::ui_characterSelect_gameMode_intenseLock).Value());
  Do(InputCmd::Confirm);
  EXPECT_EQ(page.ChosenMode(), GameMode::Classic) << "refused";
  EXPECT_EQ(Top(), PanelType::SelectDifficulty);

  Do(InputCmd::Cancel);
  ASSERT_EQ(Top(), PanelType::CharSelectPages);
  StatisticsManager::Instance().CommonRecord(RecordItem::CharacterLevelPassed, 1, 104);
  Do(InputCmd::Cancel), Do(InputCmd::Cancel), Do(InputCmd::Cancel);
  ASSERT_EQ(Top(), PanelType::Start);
  ASSERT_NO_FATAL_FAILURE(toTheDifficulties());
  ASSERT_NO_FATAL_FAILURE(toIntense());
  EXPECT_EQ(page.descText->Text(), MLString(MLKey::ui_characterSelect_gameMode_intenseDesc).Value());
  Do(InputCmd::Confirm);
  EXPECT_EQ(page.ChosenMode(), GameMode::Intense);
  EXPECT_EQ(UserDataManager::UserData().gameMode, GameMode::Intense);
  Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  Do(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  EXPECT_EQ(GameSession::Instance().gameMode, GameMode::Intense);
  EXPECT_EQ(GameSession::Instance().LevelId, 102) << "the first level of the intense list";
}

INSTANTIATE_TEST_SUITE_P(KeyboardOrPad, OneDevice, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pad" : "Keyboard"; });

// A new player's first screen of controls, before the title.
class FirstControls : public MenuTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scenes::Load("menu");
    ASSERT_TRUE(StepUntil([] { return Top() != PanelType::None; }, 20));
    Settle();
  }
};

// Every toggle of the keyboard's first page shows its whole label at full size, in a language of long words
// and in one of short ones: a long label widens its toggle rather than shrinking or wrapping.
TEST_F(FirstControls, TogglesShowTheirWholeLabelsInEachLanguage) {
  ASSERT_EQ(Top(), PanelType::FirstControlSettings);
  Press(InputCmd::Confirm);
  Settle();
  UIPanel& page = Deref(UI().CurrentPanel());
  for (const LanguageCode language : {LanguageCode::English, LanguageCode::ChineseSimplified}) {
    SCOPED_TRACE(static_cast<int>(language));
    MultiLanguage::Instance()->SetPreferLanguage(language);
    Settle();
    int toggles = 0;
    for (OptionElement* row : page.GetComponentsInChildren<OptionElement>()) {
      if (!row->Object().IsActive() || row->type != OptionElement::Type::Toggles) continue;
      for (Toggle* toggle : row->button->multiToggles) {
        if (!toggle->Object().IsActive()) continue;
        ++toggles;
        Label& label = Deref(toggle->GetComponentInChildren<Label>());
        EXPECT_LE(label.PreferredWidth(), label.GetRect().Size().x + 0.5f) << label.Text();
      }
    }
    EXPECT_GE(toggles, 5);
  }
}

// Selecting a type only marks it, the page comes on confirming, the pages trade places one at a time, and
// finishing on a page closes it with the panel and marks the controls chosen.
TEST_F(FirstControls, ConfirmOpensThePageOfTheTypeLastSelectedAndThePagesTakeTurns) {
  ASSERT_EQ(Top(), PanelType::FirstControlSettings);
  auto& panel =
      dynamic_cast<PanelFirstControlSettings&>(*UI().GetOpeningPanel(PanelType::FirstControlSettings));
  using Type = PanelFirstControlSettings::InputType;
  // The selected card's name is lit, the other's dimmed.
  const auto nameColor = [&](Type type) {
    return Deref(panel.inputTypeButtons.at(type)->GetComponentInChildren<Label>()).color;
  };
  EXPECT_EQ(panel.selectedInputType, Type::Keyboard) << "a keyboard player is offered the keyboard";
  const Color lit = nameColor(Type::Keyboard), dim = nameColor(Type::Gamepad);
  EXPECT_NE(lit, dim);
  UINavigationLayer& choice = Deref(UINavigationSystem::Instance().Navigator.CurrentLayer());
  choice.SelectElement(panel.inputTypeButtons.at(Type::Gamepad).Get());
  Settle();
  EXPECT_EQ(panel.selectedInputType, Type::Gamepad);
  EXPECT_EQ(nameColor(Type::Gamepad), lit);
  EXPECT_EQ(nameColor(Type::Keyboard), dim);
  EXPECT_FALSE(panel.panelGamepadSettings->IsVisible()) << "selecting is not confirming";

  Press(InputCmd::Confirm);
  Settle();
  EXPECT_TRUE(panel.panelGamepadSettings->IsShowing());
  EXPECT_FALSE(panel.panelKeyboardSettings->IsVisible());
  for (const bool onKeyboard : {true, false}) {
    Press(InputCmd::Action1);
    Settle();
    EXPECT_EQ(panel.panelKeyboardSettings->IsShowing(), onKeyboard);
    EXPECT_EQ(panel.panelGamepadSettings->IsShowing(), !onKeyboard);
    EXPECT_FALSE((onKeyboard ? panel.panelGamepadSettings : panel.panelKeyboardSettings)->IsVisible());
  }
  Press(InputCmd::Action2);
  Settle();
  EXPECT_FALSE(UI().GetOpeningPanel(PanelType::FirstControlSettings));
  EXPECT_FALSE(panel.panelGamepadSettings->IsVisible());
  EXPECT_TRUE(UserDataManager::UserData().haveConfigInput);
}

// Each first page names the keys that leave it and that turn to the other device's page, as their caps show
// them now, for the player who has no other way out of it.
TEST_F(FirstControls, EachPageNamesTheKeysThatFinishAndSwitch) {
  ASSERT_EQ(Top(), PanelType::FirstControlSettings);
  Press(InputCmd::Confirm);
  Settle();
  for (const std::string_view page : {"keyboard", "gamepad"}) {
    SCOPED_TRACE(page);
    UIPanel& shown = Deref(UI().CurrentPanel());
    std::map<InputCmd, std::string> caps;
    for (InputCmdIcon* icon : shown.GetComponentsInChildren<InputCmdIcon>())
      if (icon->Object().IsActive() && icon->fallbackKeyNameText)
        caps[icon->Cmd()] = icon->fallbackKeyNameText->Text();
    const auto binding = [](InputCmd cmd) {
      return InputController::Instance()->GetKeyboardCmdBinding({{InputSet::UI, cmd}});
    };
    EXPECT_EQ(binding(InputCmd::Action2), KeyCode::R);
    EXPECT_EQ(caps[InputCmd::Action2], "R") << "the key that finishes";
    EXPECT_FALSE(caps[InputCmd::Action1].empty()) << "the key that switches";
    std::set<std::string> words;
    for (Label* label : shown.GetComponentsInChildren<Label>())
      if (label->Object().IsActive()) words.insert(label->Text());
    EXPECT_THAT(words, testing::Contains(MLString(MLKey::ui_firstControlSettings_finish).Value()));
    EXPECT_THAT(words,
                testing::Contains(MLString(page == "keyboard" ? MLKey::ui_firstControlSettings_toGamepad
                                                              : MLKey::ui_firstControlSettings_toKeyboard)
                                      .Value()));
    Press(InputCmd::Action1);
    Settle();
  }
}

// Skipping on the choice marks the controls chosen without showing a page.
TEST_F(FirstControls, SkippingTheChoiceShowsNoPage) {
  ASSERT_EQ(Top(), PanelType::FirstControlSettings);
  auto& panel =
      dynamic_cast<PanelFirstControlSettings&>(*UI().GetOpeningPanel(PanelType::FirstControlSettings));
  bool pageShown = false;
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 1) Press(InputCmd::Action2);
    Settle();
    pageShown |= panel.panelGamepadSettings->IsVisible() || panel.panelKeyboardSettings->IsVisible();
  }
  EXPECT_FALSE(pageShown);
  EXPECT_FALSE(UI().GetOpeningPanel(PanelType::FirstControlSettings));
  EXPECT_TRUE(UserDataManager::UserData().haveConfigInput);
}

// Whether the controls are asked is the save's own mark: once chosen they are not asked again, but a save
// that has never chosen them, as another account's, is asked whatever was chosen before on the device.
TEST_F(FirstControls, AreAskedOfEachSaveThatHasNotChosenThem) {
  ASSERT_EQ(Top(), PanelType::FirstControlSettings);
  Press(InputCmd::Confirm);
  Settle();
  InjectInput::Tap(KeyCode::R);  // done
  Settle();
  ASSERT_FALSE(UI().GetOpeningPanel(PanelType::FirstControlSettings));
  ASSERT_TRUE(UserDataManager::UserData().haveConfigInput);
  EXPECT_FALSE(PanelFirstControlSettings::TryShowAsync().IsPending());
  Settle();
  EXPECT_FALSE(UI().GetOpeningPanel(PanelType::FirstControlSettings));

  UserDataManager::UserData().haveConfigInput = false;  // the next account's save
  const Task<> asked = PanelFirstControlSettings::TryShowAsync();
  EXPECT_TRUE(asked.IsPending());
  Settle();
  EXPECT_TRUE(UI().GetOpeningPanel(PanelType::FirstControlSettings));
}

using Handlers = MenuTest;

TEST_F(Handlers, AHandlerMayCloseItsOwnPanel) {
  UIPanel& book = *UI().OpenPanel(PanelType::GuideBook);
  Settle();
  int runs = 0;
  book.BaseLayer().BindCmd(InputCmd::Action1, [&] {
    ++runs;
    book.Pop();
  });
  Press(InputCmd::Action1);
  Press(InputCmd::Action1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(book.IsShowing());
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_EQ(Focus(), "NewRun");
}

// Designers may name neighbours that lead round in a circle of elements the cursor never stops on: the search
// for the next element then ends with none rather than going round for good.
TEST_F(Handlers, ACircleOfElementsTheCursorPassesThroughEndsTheSearch) {
  UINavigationLayer& layer = UI().CurrentPanel()->BaseLayer();
  Settle();
  std::vector<UINavigationElement*> pair;
  for (const auto& element : layer.Elements()) {
    if (element && element->selectable && pair.size() < 2) pair.push_back(element.get());
  }
  ASSERT_EQ(pair.size(), 2u);
  Selectable& first = *pair[0]->selectable;
  Selectable& second = *pair[1]->selectable;
  const Ref<Selectable> firstRight = first.right, secondRight = second.right;
  first.right = &second;
  second.right = &first;
  for (UINavigationElement* element : pair) element->SetForbitSelect(true);

  EXPECT_EQ(layer.FindAdjoinElement(pair[0], MoveDirection::Right), nullptr);
  EXPECT_EQ(layer.FindAdjoinElement(pair[0], MoveDirection::Right, /*includeForbitSelect=*/true), pair[1]);

  for (UINavigationElement* element : pair) element->SetForbitSelect(false);
  first.right = firstRight;
  second.right = secondRight;
}

// A handler that binds its own command anew keeps running to its end, and the next press runs the new one.
TEST_F(Handlers, AHandlerMayRebindItsOwnCommand) {
  UINavigationLayer& layer = UI().OpenPanel(PanelType::GuideBook)->BaseLayer();
  Settle();
  std::vector<std::string> log;
  layer.BindCmd(InputCmd::Action1, [&, said = std::string(40, 'a')] {
    layer.BindCmd(InputCmd::Action1, [&] { log.emplace_back("second"); });
    log.push_back(said);
  });
  Press(InputCmd::Action1);
  Press(InputCmd::Action1);
  EXPECT_EQ(log, (std::vector<std::string>{std::string(40, 'a'), "second"}));
}

// A hold that its layer loses half-way ends there, as though it were let go: the bar and its sound stop.
TEST_F(Handlers, AHoldEndsWhenItsLayerIsCoveredOrLeft) {
  UIPanel& book = *UI().OpenPanel(PanelType::GuideBook);
  Settle();
  std::vector<float> progress;
  int done = 0;
  book.BaseLayer().BindHoldCmd(
      InputCmd::Action1, [&] { ++done; }, [&](float value) { progress.push_back(value); });
  const KeyCode key = InputController::Instance()->GetKeyboardCmdBinding({{InputSet::UI, InputCmd::Action1}});
  for (const bool cover : {true, false}) {
    progress.clear();
    InjectInput::Key(key, true);
    StepSeconds(0.4f);
    ASSERT_FALSE(progress.empty());
    EXPECT_GT(progress.back(), 0);
    if (cover) {
      UI().OpenPanel(PanelType::Selection);
    } else {
      book.Pop();
    }
    Step(1);
    EXPECT_EQ(progress.back(), 0) << (cover ? "covered" : "left");
    InjectInput::Key(key, false);
    Settle();
    if (cover) UI().CurrentPanel()->Pop();
    Settle();
  }
  EXPECT_EQ(done, 0);
}

// Each panel's request is released once, however often it was made and in whatever order they close.
TEST_F(Handlers, PausesNestAndAreEachReleasedOnce) {
  // A run controller without its level: only its pause is wanted here.
  SceneObject& level = Spawn(R"({"components": [{"type": "ObjectsManager"}, {"type": "GameController"}]})");
  GameController& run = Deref(level.GetComponent<GameController>());
  run.SetEnabled(false);
  Deref(level.GetComponent<ObjectsManager>()).SetEnabled(false);
  ASSERT_EQ(GameController::Instance(), &run);
  UIPanel& book = *UI().OpenPanel(PanelType::GuideBook);
  book.PushAndPause();
  book.PushAndPause();
  EXPECT_TRUE(run.IsPause);
  UIPanel& choice = *UI().OpenPanel(PanelType::Selection);
  choice.PushAndPause();
  Settle();
  choice.Pop();
  Settle();
  EXPECT_TRUE(run.IsPause) << "the book still holds its pause";
  book.Pop();
  Settle();
  EXPECT_FALSE(run.IsPause);
  book.PushAndPause();
  EXPECT_TRUE(run.IsPause);
  book.Pop();
  Settle();
  EXPECT_FALSE(run.IsPause);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using Pointer = MenuTest;

// The pointer hides while a pad plays the run. Back at the title, a click on Continue, with the pointer
// resting where it was, starts the run again: the click is not lost to the hidden pointer.
TEST_F(Pointer, AHiddenPointerClicksContinueWhereItRests) {
  const auto backToTitle = [] {
    GameController::Instance()->GotoTitle();
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start && !GameController::Instance(); }, 20));
    StepSeconds(Game::kSceneFadeSeconds + 0.5f);
  };
  StartARun();
  Tap(KeyCode::D);  // the hero sets off, and the level is saved
  StepSeconds(1);
  backToTitle();
  const auto& title = Deref(UI().GetPanel<PanelStart>(PanelType::Start, UILayer::Normal));
  InjectInput::MouseMove(title.continueButton->GetComponent<UIRect>()->WorldBounds().center);
  Step(2);
  Tap(KeyCode::Return);  // Continue
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));

  auto pad = std::make_shared<SimulatedGamepad>();
  Gamepads::Plug(pad);
  pad->values[GamepadControl::LeftStickX] = 1;
  StepSeconds(InputController::MouseDropTime + 1);
  pad->values[GamepadControl::LeftStickX] = 0;
  ASSERT_FALSE(InputController::Instance()->IsUsingMouseRecent());
  backToTitle();
  InjectInput::Key(KeyCode::Mouse0, true);
  Step(3);
  InjectInput::Key(KeyCode::Mouse0, false);
  EXPECT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
}

}  // namespace
}  // namespace game
