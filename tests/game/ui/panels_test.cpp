#include "engine/assets/assets.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/input/options/display_helpers.h"
#include "game/input/options/options.h"
#include "game/services/show_app_version.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/panel_options_page.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/panel_loading.h"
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

// The text of a dialog's button, when it shows.
std::string ButtonText(const InputHintButton* button) {
  return button && button->Object().IsActive() && button->descText ? button->descText->Text() : "";
}

TEST_F(Panels, EachCustomButtonAnswersItsOwnKey) {
  std::string log;
  AskWhichWay(log);
  Tap(KeyCode::Return);
  EXPECT_EQ(log, "show ");
  AskWhichWay(log);
  Tap(KeyCode::R);
  EXPECT_EQ(log, "show skip ");
  EXPECT_EQ(Top(), PanelType::Start);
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

// Confirm answers Yes and Cancel No; a held Yes answers only a completed hold, and says nothing of the hold.
// A message's one button says Confirm.
TEST_F(Panels, ConfirmAnswersYesAndBothYesButtonsSayYes) {
  for (const bool isHold : {false, true}) {
    SCOPED_TRACE(isHold ? "hold" : "click");
    Task<bool> answer = UI().ShowConfirmDialogAsync("sure?", isHold);
    Settle();
    const auto& dialog = dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel());
    // The hold's binding, made after the words, shows its own description on the button it is attached to.
    EXPECT_EQ(ButtonText((isHold ? dialog.holdYesButton : dialog.yesButton).Get()),
              isHold ? "Confirm" : "Yes");
    EXPECT_EQ(ButtonText((isHold ? dialog.yesButton : dialog.holdYesButton).Get()), "")
        << "one Yes at a time";
    EXPECT_EQ(ButtonText(dialog.noButton.Get()), "No");
    Press(InputCmd::Confirm);
    EXPECT_EQ(answer.IsCompleted(), !isHold) << "a short press answers a held Yes";
    if (isHold) Hold(InputCmd::Confirm, 1.5f);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());

    answer = UI().ShowConfirmDialogAsync("sure?", isHold);
    Settle();
    Press(InputCmd::Cancel);
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_FALSE(answer.Result());
  }
  const Task<> message = UI().ShowMessageDialogAsync("read me");
  Settle();
  const auto& dialog = dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel());
  EXPECT_EQ(ButtonText(dialog.yesButton.Get()), "Confirm");
  EXPECT_EQ(ButtonText(dialog.noButton.Get()), "");
  Press(InputCmd::Confirm);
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

// Leaving the game from the title asks first: Cancel keeps playing, Confirm quits.
TEST_F(Panels, TheTitlesQuitAsksFirst) {
  Click("Quit");
  ASSERT_EQ(Top(), PanelType::Confirm);
  Tap(KeyCode::Escape);
  EXPECT_EQ(Top(), PanelType::Start);
  EXPECT_FALSE(Application::HasQuit());
  Click("Quit");
  Tap(KeyCode::Return);
  EXPECT_TRUE(Application::HasQuit());
}

// The notices' close button keeps as far from the screen's right edge as the page's title from its left.
TEST_F(Panels, TheNoticesCloseButtonStandsInFromTheEdgeAsTheTitleDoes) {
  UIPanel& pages = Deref(UI().OpenPanel(PanelType::ServicePages));
  Settle();
  UIRect& screen = UIRect::Of(pages);
  const Bounds close = UIRect::Of(Deref(pages.GetTransform().Find("Close")).Object()).BoundsIn(screen);
  const Bounds title = UIRect::Of(Deref(pages.GetTransform().Find("Title")).Object()).BoundsIn(screen);
  const Bounds whole = screen.LocalBounds();
  EXPECT_GE(whole.Max().x - close.Max().x, title.Min().x - whole.Min().x - 1);
}

// What the play tells the HUD arrives as the call would have: the text on the line it asked for, in its
// colour.
TEST_F(Panels, AMessageThePlayRaisesShowsOnItsLine) {
  const UIIndex& index = *UIIndex::Instance();
  OnHudNotice(SimpleMessageNotice{"You have no key to unlock this door.", /*isRed=*/true, /*isHigh=*/true});
  OnHudNotice(SimpleMessageNotice{"Connect a gamepad first"});
  Settle();
  EXPECT_EQ(index.infoTextHigh->Text(), "You have no key to unlock this door.");
  EXPECT_EQ(index.infoTextHigh->color, Color(0.8f, 0, 0, 1));
  EXPECT_EQ(index.infoText->Text(), "Connect a gamepad first");
}

// Each line keeps its message where the HUD has it, whatever the other line shows, until its 3 s are up or it
// is hidden by its own number; a change of tab leaves both.
TEST_F(Panels, AMessageKeepsToItsLineAndOutlivesATabChange) {
  UI().OpenPanel(PanelType::Options);
  Settle();
  const UIIndex& index = *UIIndex::Instance();
  const Vec2 lowAt = UIRect::Of(*index.infoTextRoot).AnchoredPosition();
  const Vec2 highAt = UIRect::Of(*index.infoTextHighRoot).AnchoredPosition();
  const int low = UI().ShowSimpleMessage("Connect a gamepad first", /*isRed=*/false, /*isHigh=*/false);
  StepSeconds(1);
  const int high = UI().ShowSimpleMessage("Not enough talent points", /*isRed=*/true, /*isHigh=*/true);
  EXPECT_EQ(high, low + 1);
  Settle();
  EXPECT_TRUE(index.infoTextRoot->IsActive()) << "the high line leaves the low one alone";
  EXPECT_TRUE(index.infoTextHighRoot->IsActive());
  EXPECT_EQ(index.infoText->Text(), "Connect a gamepad first");
  EXPECT_EQ(index.infoTextHigh->Text(), "Not enough talent points");
  EXPECT_EQ(index.infoText->color, Color(1, 1, 0.5f, 1));
  EXPECT_EQ(index.infoTextHigh->color, Color(0.8f, 0, 0, 1));
  EXPECT_EQ(UIRect::Of(*index.infoTextRoot).AnchoredPosition(), lowAt);
  EXPECT_EQ(UIRect::Of(*index.infoTextHighRoot).AnchoredPosition(), highAt);

  Tap(KeyCode::E);
  EXPECT_TRUE(index.infoTextRoot->IsActive()) << "a new tab keeps the message";
  EXPECT_TRUE(index.infoTextHighRoot->IsActive());
  UI().HideSimpleMessage(high - 5);
  EXPECT_TRUE(index.infoTextHighRoot->IsActive());
  StepSeconds(1.5f);
  EXPECT_FALSE(index.infoTextRoot->IsActive()) << "3 s after it came";
  EXPECT_TRUE(index.infoTextHighRoot->IsActive());
  UI().HideSimpleMessage(high);
  EXPECT_FALSE(index.infoTextHighRoot->IsActive());
}

// The loading panel's progress: capped at 1, from steps, and logged when its whole percent rises above that
// of the progress set last; a new count of steps sets none.
TEST_F(Panels, TheLoadingPanelCountsItsStepsAndLogsEachNewPercentOnce) {
  auto& loading = Deref(UI().OpenPanel<PanelLoading>(PanelType::Loading, UILayer::Top));
  Settle();
  EXPECT_EQ(loading.tipText->Text(), "Tip: 长按攻击键 蓄力攻击 会有意想不到的效果");
  std::vector<std::string> logged;
  const ListenerId listener = OnLog().Subscribe([&logged](LogLevel, std::string_view message) {
    if (message.starts_with("SetProgress ")) logged.emplace_back(message);
  });
  loading.SetProgress(1.4f);
  EXPECT_EQ(loading.Progress(), 1);
  Step(1);
  EXPECT_EQ(loading.progressText->Text(), "100%");
  loading.SetProgress(0.5f);
  loading.SetTotalSteps(4);
  EXPECT_EQ(loading.Progress(), 0);
  for (int i = 0; i < 3; ++i) loading.Step();
  EXPECT_EQ(loading.Progress(), 0.75f);
  OnLog().Unsubscribe(listener);
  EXPECT_EQ(logged, (std::vector<std::string>{"SetProgress 1", "SetProgress 0.5", "SetProgress 0.75"}));
  loading.Pop();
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
  // Without a default nothing is selected, and the dialog still holds the option chosen last.
  UI().OpenPanel<PanelSelection>(PanelType::Selection)
      ->Init("which", false, [&](int i) { answers.push_back(i); }, -1, {"a", "b"});
  Press(InputCmd::Confirm);
  EXPECT_EQ(answers, (std::vector{2, 0, 0}));
}

// The pointer's opening and closing of the list move the navigation at the next frame; a list opened by the
// keys is worked by them, and one whose items have gone only closes.
TEST_F(Panels, ADropdownsLayerFollowsItsList) {
  SceneObject& made = engine::Instantiate(
      dynamic_cast<engine::Template&>(engine::Assets::Require("Prefabs/UI/Kit/Dropdown.prefab")),
      {.parent = &UI().CurrentPanel()->GetTransform()});
  UIDropdown& dropdown = Deref(made.GetComponent<UIDropdown>());
  Dropdown& control = Deref(made.GetComponent<Dropdown>());
  dropdown.SetOptions(std::vector<std::string>{"a", "b", "c"});
  std::vector<int> chosen;
  dropdown.onValueChanged = [&](int index) { chosen.push_back(index); };
  const auto topLayer = [] {
    const UINavigationLayer* layer = Game::UISystem().Navigator.CurrentLayer();
    return layer ? layer->name : "";
  };

  control.Expand();
  EXPECT_NE(topLayer(), "dropdown");
  Step(1);
  EXPECT_EQ(topLayer(), "dropdown");
  control.Collapse();
  Step(1);
  EXPECT_NE(topLayer(), "dropdown");
  EXPECT_EQ(Top(), PanelType::Start);

  dropdown.Expand();
  Settle();
  Move(CmdAxisDirection::Down);
  Press(InputCmd::Confirm);
  EXPECT_EQ(chosen, std::vector{1});
  EXPECT_FALSE(dropdown.IsExpanded());

  dropdown.Expand();
  Settle();
  for (const Ref<Toggle>& item : control.Items()) Destroy(&item->Object());
  Step(1);
  const std::vector<int> before = chosen;
  Press(InputCmd::Confirm);
  EXPECT_EQ(chosen, before);
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_EQ(Top(), PanelType::Start);
}

// The control names its items "Item N: option"; only a name with a space and a colon is an option's.
TEST(DropdownItems, TheIndexIsWhatStandsBetweenTheFirstSpaceAndTheFirstColon) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"Item 3: three", 3},
      {"Item 0: a: b", 0},
      {"Item 12:", 12},
      {"Item", std::nullopt},
      {"Item 3 three", std::nullopt},
      {"Item:3 x", std::nullopt},
      {"Item x: y", std::nullopt},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(UIDropdown::OptionIndexOf(name), index) << name;
}

// An open list's layer shows no key bar of its own; closed, the bar is the rows' again.
TEST_F(Panels, AnOpenDropdownHidesTheKeyBar) {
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
    ASSERT_FALSE(rows.empty());
    Press(InputCmd::Confirm);
    const auto lists = options.GetComponentsInChildren<Dropdown>();
    ASSERT_TRUE(std::ranges::any_of(lists, [](const Dropdown* list) { return list->IsExpanded(); }))
        << "the language list is open";
    EXPECT_EQ(shown(), std::vector<std::string>{});
    Press(InputCmd::Cancel);
    EXPECT_EQ(shown(), rows) << "closed, the bar is the rows' again";
    options.Pop();
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

// The resolution row names what is on screen, also when the display does not offer it or the stored choice.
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
