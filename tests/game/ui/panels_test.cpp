#include "engine/assets/assets.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/language.h"
#include "game/input/options/display_helpers.h"
#include "game/input/options/options.h"
#include "game/services/show_app_version.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/multi_language.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/panel_options_page.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/widgets/ui_dropdown.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using Panels = MenuTest;

TEST_F(Panels, TwoDialogsAtOnceAreEachAnsweredOnce) {
  const Task<bool> first = UI().ShowConfirmDialogAsync("first");
  const Task<bool> second = UI().ShowConfirmDialogAsync("second");
  Settle();
  Press(InputCmd::Confirm);
  EXPECT_TRUE(second.Result());
  EXPECT_TRUE(first.IsPending());
  Press(InputCmd::Cancel);
  EXPECT_FALSE(first.Result());
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_EQ(Focus(), "NewRun");
}

TEST_F(Panels, APooledDialogForgetsItsEarlierButtons) {
  int presses = 0;
  PanelConfirmCmdOnly* dialog = UI().ShowConfirmDialogMultipleButtons("custom");
  dialog->AddButton("old", InputCmd::Action1, [&] { ++presses; });
  Press(InputCmd::Action1);
  Press(InputCmd::Cancel);

  const Task<> message = UI().ShowMessageDialogAsync("plain");
  ASSERT_EQ(UI().CurrentPanel(), dialog);
  Press(InputCmd::Action1);
  EXPECT_EQ(presses, 1);
  Press(InputCmd::Cancel);
  EXPECT_TRUE(message.IsCompleted());
}

// Which of a question's buttons has the focus, by its text.
std::string FocusedButton() {
  const SceneObject* selected = UIEvents::Selected();
  const auto* button = selected ? selected->GetComponent<InputHintButton>() : nullptr;
  return button && button->descText ? button->descText->Text() : "";
}

TEST_F(Panels, AQuestionAlwaysFocusesOneButtonAndTheConfirmingKeyAnswersThatOne) {
  std::string log;
  const auto ask = [&] { AskWhichWay(log); };
  ask();
  EXPECT_EQ(FocusedButton(), "Show me") << "the focus starts on what the confirming key does";
  Tap(KeyCode::LeftArrow);
  EXPECT_EQ(FocusedButton(), "Skip");
  Tap(KeyCode::Return);
  EXPECT_EQ(log, "skip ");

  ask();
  EXPECT_EQ(FocusedButton(), "Show me") << "a pooled dialog starts afresh";
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::R);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(log, "skip skip ") << "each button still answers its own key";
  EXPECT_EQ(Top(), PanelType::Start);
}

// What a button's cap shows: its key, or the key that moves the focus to it; none when it shows no cap.
std::string CapOf(std::string_view text) {
  for (const InputHintButton* button :
       Deref(UIController::Instance()->CurrentPanel()).GetComponentsInChildren<InputHintButton>()) {
    if (!button->Object().IsActive() || !button->descText || button->descText->Text() != text) continue;
    for (const InputCmdIcon* cap : button->GetComponentsInChildren<InputCmdIcon>()) {
      if (cap->Object().IsActive()) return std::string(EnumName(cap->Cmd()));
    }
    return "";
  }
  return "missing";
}

// The caps of a question's buttons name what each key does now: the confirming key's stands on the focused
// button, whose own key still answers it too, and the button that the confirming key would answer otherwise
// shows the key that moves the focus there.
TEST_F(Panels, AQuestionsCapsFollowTheConfirmingKey) {
  std::string log;
  AskWhichWay(log);
  EXPECT_EQ(CapOf("Show me"), "Confirm");
  EXPECT_EQ(CapOf("Skip"), "Action2");
  Tap(KeyCode::LeftArrow);
  ASSERT_EQ(FocusedButton(), "Skip");
  EXPECT_EQ(CapOf("Skip"), "Confirm") << "the confirming key skips, and Skip does not say so";
  EXPECT_EQ(CapOf("Show me"), "SystemAxis") << "Show me still names the confirming key";
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(CapOf("Show me"), "Confirm");
  EXPECT_EQ(CapOf("Skip"), "Action2");
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::R);
  EXPECT_EQ(log, "skip ");

  AskWhichWay(log);
  EXPECT_EQ(CapOf("Skip"), "Action2") << "a pooled dialog shows each button's own key again";
  EXPECT_EQ(CapOf("Show me"), "Confirm");
  Tap(KeyCode::Return);
  EXPECT_EQ(log, "skip show ");
}

// A tutorial skipped at the first start is offered again in the title's More menu.
TEST_F(Panels, ASkippedTutorialIsOfferedAgain) {
  Tap(KeyCode::Return);
  ASSERT_EQ(Top(), PanelType::Confirm);
  Tap(KeyCode::R);
  ASSERT_TRUE(GuidanceManager::Instance()->IsFinished());
  ASSERT_TRUE(StepUntil([] { return Top() != PanelType::Confirm; }));
  Settle();
  Tap(KeyCode::Escape);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }));
  Settle();
  Click("Others");
  ASSERT_EQ(Top(), PanelType::MenuOthers);
  Click("Tutorial");
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  EXPECT_TRUE(GameController::isGuidance());
}

// A question or a message also starts with its Yes focused, and the confirming key answers the focused one;
// a held Yes still needs holding.
TEST_F(Panels, EveryDialogFocusesAnAnswer) {
  for (const bool isHold : {false, true}) {
    SCOPED_TRACE(isHold ? "hold" : "click");
    const Task<bool> answer = UI().ShowConfirmDialogAsync("sure?", isHold);
    Settle();
    EXPECT_EQ(FocusedButton(), isHold ? "Hold: Yes" : "Yes") << "a Yes that must be held says so";
    Press(InputCmd::Confirm);
    EXPECT_EQ(answer.IsCompleted(), !isHold);
    if (!isHold) {
      EXPECT_TRUE(answer.Result());
      continue;
    }
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(FocusedButton(), "No");
    Tap(KeyCode::Return);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.Result());
  }
  const Task<> message = UI().ShowMessageDialogAsync("read me");
  Settle();
  EXPECT_EQ(FocusedButton(), "Confirm");
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::Return);
  EXPECT_TRUE(message.IsCompleted());
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_EQ(Focus(), "NewRun");
}

// A key already down when a question comes up, which the screen under it left alone, answers nothing, held
// on or let go; only a press that begins once the question is up does.
TEST_F(Panels, AKeyDownBeforeAQuestionOpensNeverAnswersIt) {
  const KeyCode skip =
      InputController::Instance()->GetKeyboardCmdBinding({{InputSet::UI, InputCmd::Action2}});
  InjectInput::Key(skip, true);
  Step(2);
  std::string log;
  AskWhichWay(log);
  InjectInput::Key(skip, false);
  Settle();
  EXPECT_EQ(log, "") << "the key held from before answered";
  ASSERT_EQ(Top(), PanelType::Confirm);
  Tap(skip);
  EXPECT_EQ(log, "skip ");
}

// Leaving the game from the title starts on No: a stray confirming press keeps playing.
TEST_F(Panels, TheTitlesQuitStartsOnNo) {
  Click("Quit");
  ASSERT_EQ(Top(), PanelType::Confirm);
  EXPECT_EQ(FocusedButton(), "No");
  Tap(KeyCode::Return);
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_FALSE(Application::HasQuit());
  Click("Quit");
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(FocusedButton(), "Yes");
  Tap(KeyCode::Return);
  EXPECT_TRUE(Application::HasQuit());
}

// A question whose Yes gives something up starts on No, so that the confirming key keeps what there is.
TEST_F(Panels, ARiskyQuestionStartsOnNo) {
  bool replaced = false;
  UI().ShowRiskyConfirmDialogML(MLKey::ui_start_abandonAsk, [&] { replaced = true; });
  Settle();
  EXPECT_EQ(FocusedButton(), "No");
  Tap(KeyCode::Return);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Top(), PanelType::Start);

  const Task<bool> afresh = UI().ShowConfirmDialogAsync("damaged", false, true, MLKey::ui_message_saveReplace,
                                                        MLKey::ui_message_saveQuit, /*focusNo=*/true);
  Settle();
  EXPECT_EQ(FocusedButton(), "Quit");
  // The confirming key's cap stands on the focused answer, and moves with the focus.
  const auto& dialog = dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel());
  const auto capOn = [](const InputHintButton& button) {
    return button.inputCmdIcon->Object().IsActive() ? button.inputCmdIcon->Cmd() : InputCmd::None;
  };
  EXPECT_EQ(capOn(*dialog.noButton), InputCmd::Confirm);
  EXPECT_EQ(capOn(*dialog.yesButton), InputCmd::None);
  // Yes names the key that takes the focus to it, on a cap of its own.
  const auto moveKey = [&dialog]() -> const InputCmdIcon* {
    const Transform* found = dialog.yesButton->GetTransform().Find("MoveKey");
    return found && found->Object().IsActive() ? found->Object().GetComponent<InputCmdIcon>() : nullptr;
  };
  ASSERT_NE(moveKey(), nullptr);
  EXPECT_EQ(moveKey()->Cmd(), InputCmd::SystemAxis);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(moveKey(), nullptr);
  EXPECT_EQ(capOn(*dialog.yesButton), InputCmd::Confirm);
  EXPECT_EQ(capOn(*dialog.noButton), InputCmd::Cancel);
  Tap(KeyCode::Return);
  ASSERT_TRUE(afresh.IsCompleted());
  EXPECT_TRUE(afresh.Result()) << "Yes is still there to be chosen";
}

// A short message belongs to the page that showed it: over a screen it stands in the hint bar's row, clear of
// the title and the tabs, and the next tab ends it.
// Over a screen a message takes the hint bar's row and leaves the hints, and the rest of the screen, clear,
// however long it is; a second one takes the place of the first.
TEST_F(Panels, AMessageOverAScreenKeepsToTheHintRowAndEndsWithItsTab) {
  UI().OpenPanel(PanelType::Options);
  Settle();
  const UIIndex& index = *UIIndex::Instance();
  const UIActionHints& bar =
      Deref(UINavigator::GetLayerPanelUIActionHints(UINavigationSystem::Instance().Navigator.CurrentLayer()));
  const std::string shortText = "Connect a gamepad first";
  const std::string longText =
      "Not enough talent points. Rising account levels bring more. " + shortText + ".";
  for (const bool isHigh : {false, true}) {
    for (const std::string& text : {shortText, longText}) {
      SCOPED_TRACE(text + (isHigh ? ", high" : ", low"));
      UI().ShowSimpleMessage(text, /*isRed=*/false, isHigh);
      Settle();
      SceneObject& root = *(isHigh ? index.infoTextHighRoot : index.infoTextRoot);
      ASSERT_TRUE(root.IsActive());
      EXPECT_FALSE((isHigh ? index.infoTextRoot : index.infoTextHighRoot)->IsActive());
      const Bounds shown = UIRect::Of(root).WorldBounds();
      EXPECT_LT(shown.Max().y, Graphics::ScreenSize().y / 6.f) << "low on the screen, by the hints";
      EXPECT_GE(shown.Min().x, 0);
      EXPECT_GE(shown.Min().y, 0);
      int hints = 0;
      for (const UIActionHints::HintInfo& hint : bar.Hints()) {
        if (!hint.button || !hint.button->Object().IsActive()) continue;
        ++hints;
        EXPECT_FALSE(shown.Intersects(UIRect::Of(*hint.button).WorldBounds()))
            << "over the hint " << hint.button->descText->Text();
      }
      EXPECT_GT(hints, 0);
      Label& version = Deref(index.appVersionText->GetComponent<Label>());
      UIRect& versionRect = version.GetRect();
      const Bounds versionBox = versionRect.WorldBounds();
      const float scale = versionBox.Size().x / versionRect.Size().x;
      const Bounds versionText = Bounds::FromMinMax(
          versionBox.Min(), {versionBox.Min().x + version.PreferredWidth() * scale, versionBox.Max().y});
      EXPECT_FALSE(shown.Intersects(versionText)) << "over the version line";
      const Bounds words = (isHigh ? index.infoTextHigh : index.infoText)->GetRect().WorldBounds();
      EXPECT_GE(words.Min().x, shown.Min().x) << "the text stays inside its box";
      EXPECT_LE(words.Max().x, shown.Max().x) << "the text stays inside its box";
    }
  }
  Tap(KeyCode::E);
  EXPECT_FALSE(index.infoTextRoot->IsActive());
  EXPECT_FALSE(index.infoTextHighRoot->IsActive());
}

TEST_F(Panels, DialogButtonsWorkWithTheMouseAndAHoldNeedsHolding) {
  Task<bool> answer = UI().ShowConfirmDialogAsync("hold", /*isHold=*/true);
  Hold(InputCmd::Confirm, 0.5f);
  EXPECT_TRUE(answer.IsPending());
  Hold(InputCmd::Confirm, 0.8f);
  EXPECT_TRUE(answer.Result());

  for (const bool isHold : {false, true}) {
    answer = UI().ShowConfirmDialogAsync("click", isHold);
    Settle();
    const auto& dialog = dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel());
    Click((isHold ? dialog.holdYesButton : dialog.yesButton)->GetRect());
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
    EXPECT_EQ(Top(), PanelType::Start) << "the press must not reach the menu below";
  }
  EXPECT_EQ(InputController::Instance()->CurrentPhysicalDeviceType(), InputDeviceType::KeyBoard);
}

TEST_F(Panels, ACommandBoundToClickAndHoldRunsAtMostOne) {
  std::string log;
  UINavigationLayer& layer = UI().CurrentPanel()->BaseLayer();
  layer.BindCmd(InputCmd::Action1, [&] { log += "click "; });
  layer.BindHoldCmd(InputCmd::Action1, [&] {
    log += "hold ";
    layer.BindHoldCmd(InputCmd::Action1, [&] { log += "rebound "; });
  });
  for (const float seconds : {0.1f, 0.5f, 2.f, 0.8f}) Hold(InputCmd::Action1, seconds);
  EXPECT_EQ(log, "click hold rebound ");
}

TEST_F(Panels, AHeldDirectionRepeats) {
  int moves = 0;
  UI().CurrentPanel()->BaseLayer().onMoveCursor = [&](MoveDirection) { ++moves; };
  Hold(InputCmd::SystemAxis, 1, CmdAxisDirection::Down);
  EXPECT_EQ(moves, 5);
}

TEST_F(Panels, AFullPageHidesTheOneBelowUntilItCloses) {
  const UIPanel& title = *UI().CurrentPanel();
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  EXPECT_TRUE(title.IsVisible());
  Settle();
  EXPECT_FALSE(title.IsVisible());

  // Several changes of page within one frame leave exactly the last one showing.
  for (const InputCmd cmd : {InputCmd::Next, InputCmd::Next, InputCmd::Last})
    UINavigationSystem::Instance().SimulateCmd(cmd);
  Settle();
  EXPECT_EQ(options.GetComponentsInChildren<UITabPage>(),
            std::vector{dynamic_cast<UITabPage*>(UI().CurrentPanel())});

  options.Pop();
  EXPECT_TRUE(title.IsVisible());
  Settle();
  EXPECT_FALSE(options.IsVisible());
  EXPECT_EQ(UI().GetPanel(PanelType::Options), &options);
}

// A fade runs on unscaled time, so a paused game does not stop it; the page below is hidden only once the
// fade-in has ended, and comes back as the fade-out begins.
TEST_F(Panels, AFadeRunsWhileTheGameIsStopped) {
  const UIPanel& title = *UI().CurrentPanel();
  Clock::SetTimeScale(0);
  UIPanel& book = *UI().OpenPanel(PanelType::GuideBook);
  StepSeconds(UIController::FadeTime / 2);
  ASSERT_TRUE(book.canvasGroup);
  EXPECT_GT(book.canvasGroup->alpha, 0);
  EXPECT_LT(book.canvasGroup->alpha, 1);
  EXPECT_TRUE(title.IsVisible());
  StepSeconds(UIController::FadeTime);
  EXPECT_EQ(book.canvasGroup->alpha, 1);
  EXPECT_FALSE(title.IsVisible());
  EXPECT_FALSE(UI().IsInTransition());

  book.Pop();
  EXPECT_TRUE(title.IsVisible());
  EXPECT_TRUE(UI().IsInTransition());
  StepSeconds(UIController::FadeTime * 2);
  EXPECT_FALSE(book.IsVisible());
  Clock::SetTimeScale(1);
}

// Three closed panels of a type are kept for reuse, the last closed first; a fourth is destroyed.
TEST_F(Panels, AtMostThreeClosedPanelsOfATypeAreKept) {
  std::vector<Ref<UIPanel>> opened;
  for (int i = 0; i < 4; ++i) {
    opened.emplace_back(UI().GetNewPanel(PanelType::Selection));
    ASSERT_TRUE(opened.back());
    ASSERT_EQ(std::ranges::count(opened, opened.back()), 1) << "an open panel is never given out again";
    opened.back()->Push();
  }
  Settle();
  for (size_t i = opened.size(); i-- > 0;) opened[i]->Pop();
  Settle();
  Step(1);
  EXPECT_FALSE(opened[0]) << "released last, when the pool was full";
  EXPECT_EQ(UI().GetNewPanel(PanelType::Selection), opened[1].Get());
  EXPECT_EQ(UI().GetNewPanel(PanelType::Selection), opened[2].Get());
}

// Each user of the black overlay darkens what the others leave, and a fade to black ends black, once.
TEST_F(Panels, TheBlackOverlayCombinesItsUsers) {
  const auto overlay = [] {
    for (Image* image : UIIndex::Instance()->GetComponentsInChildren<Image>(/*includeInactive=*/true)) {
      if (image->Name() == "FadeBlackOverlay") return image;
    }
    return static_cast<Image*>(nullptr);
  };
  UI().SetFadeBlackAlpha(0.5f, FadeBlackUsage::Transport);
  UI().SetFadeBlackAlpha(0.5f, FadeBlackUsage::Respawn);
  ASSERT_TRUE(overlay());
  EXPECT_FLOAT_EQ(overlay()->color.a, 0.75f);
  EXPECT_TRUE(overlay()->Object().ActiveSelf());
  UI().SetFadeBlackAlpha(0, FadeBlackUsage::Transport);
  UI().SetFadeBlackAlpha(0, FadeBlackUsage::Respawn);
  EXPECT_FALSE(overlay()->Object().ActiveSelf());

  int finished = 0;
  UI().PlayFadeBlack(true, FadeBlackUsage::Transport, 0.7f, [&] { ++finished; });
  StepSeconds(0.35f);
  EXPECT_GT(overlay()->color.a, 0.3f);
  EXPECT_LT(overlay()->color.a, 0.7f);
  EXPECT_EQ(finished, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(overlay()->color.a, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(Panels, APanelMayReopenFromItsOwnCloseCallback) {
  UIPanel& book = *UI().OpenPanel(PanelType::GuideBook);
  book.OnCloseCallback = [](UIPanel* closed) {
    closed->OnCloseCallback = {};
    closed->Push();
  };
  Press(InputCmd::Cancel);
  EXPECT_TRUE(book.IsShowing() && book.IsVisible());
  EXPECT_NE(Focus(), "");
}

TEST_F(Panels, ASelectionDialogStartsOnItsDefaultEveryTime) {
  std::vector<int> answers;
  for (const int usual : {2, 7}) {
    UI().OpenPanel<PanelSelection>(PanelType::Selection)
        ->Init("which", false, [&](int i) { answers.push_back(i); }, usual, {"a", "b", "c"});
    Press(InputCmd::Cancel);
    Press(InputCmd::Confirm);
  }
  EXPECT_EQ(answers, (std::vector{2, 0}));
}

// A list that the pointer opened is worked by keys like one opened by them; one whose items have gone only
// closes.
TEST_F(Panels, ADropdownOpenedWithThePointerTakesTheKeys) {
  SceneObject& made = engine::Instantiate(
      dynamic_cast<engine::Template&>(engine::Assets::Require("Prefabs/UI/Kit/Dropdown.prefab")),
      {.parent = &UI().CurrentPanel()->GetTransform()});
  UIDropdown& dropdown = Deref(made.GetComponent<UIDropdown>());
  Dropdown& control = Deref(made.GetComponent<Dropdown>());
  dropdown.SetOptions(std::vector<std::string>{"a", "b", "c"});
  std::vector<int> chosen;
  dropdown.onValueChanged = [&](int index) { chosen.push_back(index); };

  control.Expand();
  Settle();
  Move(CmdAxisDirection::Down);
  Press(InputCmd::Confirm);
  EXPECT_EQ(chosen, std::vector{1});
  EXPECT_FALSE(dropdown.IsExpanded());

  control.Expand();
  Settle();
  for (const Ref<Toggle>& item : control.Items()) Destroy(&item->Object());
  Step(1);
  const std::vector<int> before = chosen;
  Press(InputCmd::Confirm);
  EXPECT_EQ(chosen, before);
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(Top(), PanelType::Start);
}

// The resolution row names what is on screen, also when the display does not offer it or the stored choice.
// An open list keeps the options' key bar, which names the keys that work in it, in either language.
TEST_F(Panels, AnOpenDropdownNamesItsKeysOnTheBar) {
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    UIPanel& options = *UI().OpenPanel(PanelType::Options);
    Settle();
    const auto shown = [] {
      std::vector<std::string> texts;
      for (const UIActionHints* bar : Scenes::FindComponents<UIActionHints>()) {
        if (!bar->Visible()) continue;
        for (const UIActionHints::HintInfo& hint : bar->Hints())
          if (hint.button && hint.button->Object().IsActive()) texts.push_back(hint.button->descText->Text());
      }
      return texts;
    };
    const std::vector<std::string> rows = shown();
    Press(InputCmd::Confirm);
    const auto lists = options.GetComponentsInChildren<Dropdown>();
    ASSERT_TRUE(std::ranges::any_of(lists, [](const Dropdown* list) { return list->IsExpanded(); }))
        << "the language list is open";
    EXPECT_EQ(shown(), (std::vector{MLString::Confirm.Value(), MLString::Return.Value()}));
    Press(InputCmd::Cancel);
    EXPECT_EQ(shown(), rows) << "closed, the bar is the rows' again";
    options.Pop();
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

TEST_F(Panels, TheResolutionRowShowsTheSizeOnScreen) {
  ASSERT_EQ(Window::Size(), Vec2i(1280, 720));
  const std::vector<DisplayMode> wide{{{1920, 1080}, 60}, {{2560, 1440}, 60}};
  const std::vector<DisplayMode> withOwn{{{1280, 720}, 60}, {{1920, 1080}, 60}, {{1920, 1080}, 144}};
  const std::vector<DisplayMode> pictureless{{{0, 0}, 60}, {{1920, 1080}, 60}};
  struct Case {
    const char* what;
    const std::vector<DisplayMode>* modes;  // null: as the display listed them at the start
    Vec2i stored;
    std::vector<std::string> listed;
    std::string shown;
  };
  const Case cases[] = {
      {"never chosen", nullptr, {}, {"1280x720", "1920x1080"}, "1280x720"},
      {"a window smaller than any mode", &wide, {}, {"1280x720", "1920x1080", "2560x1440"}, "1280x720"},
      {"a chosen mode", &withOwn, {1920, 1080}, {"1280x720", "1920x1080"}, "1920x1080"},
      {"a choice the display lost", &withOwn, {2560, 1440}, {"1280x720", "1920x1080"}, "1280x720"},
      {"a mode without a picture", &pictureless, {}, {"1280x720", "1920x1080"}, "1280x720"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.modes) StandaloneHelper::TryFetchResolutionOptions(*c.modes);
    UserDataManager::Options().SetValue(Options::Item::Resolution, c.stored);
    UIPanel& options = *UI().OpenPanel(PanelType::Options);
    Settle();
    Press(InputCmd::Next);
    const Dropdown* row = nullptr;
    for (const Dropdown* dropdown : options.GetComponentsInChildren<Dropdown>()) {
      const auto& names = dropdown->Options();
      if (dropdown->Object().IsActive() && !names.empty() && names.front().find('x') != std::string::npos)
        row = dropdown;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Options(), c.listed);
    EXPECT_EQ(Deref(row->caption).Text(), c.shown);
    options.Pop();
    Settle();
  }
}

// A page of the options lists only options that exist, so that each of its names gets a row on some device.
TEST_F(Panels, EveryOptionOnAPageHasARow) {
  UIPanel& options = *UI().OpenPanel(PanelType::Options);
  Settle();
  const auto pages = options.GetComponentsInChildren<PanelOptionsPage>(/*includeInactive=*/true);
  ASSERT_GE(pages.size(), 3u);
  for (const PanelOptionsPage* page : pages) {
    for (const Options::Item item : page->items) {
      EXPECT_NE(Options::GetDefine(item), nullptr) << page->Name() << " lists " << EnumName(item);
    }
  }
}

// Whatever happens to the focused control, some control keeps the focus, and a direction press with nothing
// focused brings it back.
TEST_F(Panels, TheFocusMovesOnWhenItsControlIsHiddenOrDestroyed) {
  UINavigationLayer& menu = UI().CurrentPanel()->BaseLayer();
  SceneObject& newRun = Shown("NewRun").Object();
  SceneObject& talents = Shown("Talents").Object();
  Move(CmdAxisDirection::Down);
  ASSERT_EQ(Focus(), "Talents");

  talents.SetActive(false);
  Step(2);
  EXPECT_EQ(Focus(), "NewRun") << "the default";
  talents.SetActive(true);
  newRun.SetActive(false);
  Step(2);
  EXPECT_EQ(Focus(), "Talents") << "the first shown, when the default is hidden too";
  newRun.SetActive(true);

  Destroy(&talents);
  Step(2);
  EXPECT_EQ(Focus(), "NewRun");

  menu.SelectElement(nullptr, /*isUserSelect=*/false);
  Step(1);
  ASSERT_EQ(Focus(), "");
  Move(CmdAxisDirection::Down);
  EXPECT_EQ(Focus(), "NewRun");
  Move(CmdAxisDirection::Down);
  EXPECT_EQ(Focus(), "Runes");
}

TEST_F(Panels, TheVersionLabelNamesTheGuestOutsideARunUnlessTheBuildHidesIt) {
  const VersionSettings*& configured = DataManager::Instance().versionSettings;
  const VersionSettings* const before = configured;
  VersionSettings settings;
  settings.versionTag = "tag";
  configured = &settings;
  SceneObject& object = Spawn(R"({"components": [{"type": "Label"}, {"type": "ShowAppVersion"}]})");
  ShowAppVersion& label = *object.GetComponent<ShowAppVersion>();
  label.UpdateText();
  EXPECT_TRUE(object.GetComponent<Label>()->Text().starts_with("A0000  "));
  EXPECT_TRUE(object.GetComponent<Label>()->Text().ends_with(" tag"));

  settings.hideAppVersion = true;
  label.UpdateText();
  configured = before;
  EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace
}  // namespace game
