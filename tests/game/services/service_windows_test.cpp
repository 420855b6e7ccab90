// The storage choice, the award panels and the review question, driven as a player would and drawn in both
// languages under the build folder's pictures for a person to look at.
#include <gmock/gmock.h>

#include "engine/core/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_ad.h"
#include "game/services/screens/panel_policy.h"
#include "game/services/screens/panel_storage_select.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "generated/ml_key.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/localization.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/account_widgets.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/realname_views.h"
#include "sdk/transport/webview/web_view_client.h"
#include "support/on_display.h"
#include "support/screen_input.h"
#include "support/screen_pictures.h"
#include "support/service_peer.h"

namespace game {
namespace {

using Status = UserDataManager::StorageStatus;
using Lines = std::vector<std::pair<std::string, std::string>>;
using Element = PanelStorageSelect::Element;

class ServiceWindows : public ScreenPictures {
 protected:
  ServiceWindows() : ScreenPictures("service windows") {}

  static constexpr float kMinutesInApp = 20000.5f;

  void Configure(ApplicationConfig& config) override {
    ScreenPictures::Configure(config);
    // A device that has had the game open for a while.
    std::filesystem::create_directories(config.dataDir);
    (void)WriteFileAtomically(config.dataDir / "preferences.json",
                              fmt::format(R"({{"_KeyDeviceTotalInAppMinutes": {}}})", kMinutesInApp));
  }

  // The account package's texts, in the game's language, as they are once the services have started: a
  // window of the package drawn without them shows its built-in texts, or none.
  static void LoadAccountTexts() {
    using sdk::accounts::Localization;
    Localization::Instance().Inject(std::make_shared<sdk::accounts::ConcreteLocalization>());
    sdk::accounts::CloudSaveUiUtil::AddLocalizeAction.Subscribe(&sdk::accounts::AccountSdk::ShowTerm);
    sdk::realname::Links().text = [](const std::string& key, const std::string& language,
                                     const std::string& fallback) {
      return Localization::Instance().GetNetLocalization(key, language, fallback);
    };
    const auto follow = [] {
      const bool chinese = MultiLanguage::Instance()->CurrentLanguage() == Language::Sc();
      Localization::Instance().SetCurrentLanguage(chinese ? "Chinese" : "English");
      sdk::realname::Links().languageChanged();
    };
    follow();
    MultiLanguage::Instance()->onLanguageChanged.Subscribe(follow);
  }

  // The award in the language now set.
  static void Redrawn(PanelLevelUpConfirm& panel, const std::string& name) {
    panel.ShowPassAward(panel.Award().value());
    Settle();
    Picture(name);
  }

  static std::string Caption(const Ref<Button>& button) {
    const Label* label = button ? button->GetComponentInChildren<Label>() : nullptr;
    return label ? label->Text() : std::string();
  }

  static PanelStorageSelect& Storage() {
    return Deref(UI().GetPanel<PanelStorageSelect>(PanelType::StorageSelect));
  }

  // This device's save against the cloud's, as the start-up offers them, not yet shown.
  static PanelStorageSelect& CloudConflict() {
    PanelStorageSelect& panel = Storage();
    panel.SetMessageCloudConflict();
    panel.AddSlot(StorageLoadMode::LoadLocal, StorageCategory::Main, Saved(StorageCategory::Main));
    panel.AddSlot(StorageLoadMode::LoadRemote, StorageCategory::QVSDK_CloudSave,
                  Saved(StorageCategory::QVSDK_CloudSave));
    panel.AllowCancel();
    return panel;
  }

  // The account's corner buttons, as a distribution with password sign-in shows them beside the chooser.
  static sdk::accountui::AccountSdkUIFacade& AccountCorner() {
    sdk::SdkConfigManager::SetGameConfig(std::make_shared<sdk::GameConfig>());
    LoadAccountTexts();
    sdk::accountui::AccountSdkUIFacade& accounts =
        Deref(sdk::accountui::AccountSdkUIFacade::GetAccountSdkUIFacade());
    accounts.ShowRightBottom();
    return accounts;
  }

  static Status Saved(StorageCategory category, FileValidation validation = FileValidation::Valid) {
    return {.category = category,
            .validation = validation,
            .saveTime = DateTime::From({.year = 2026, .month = 12, .day = 24, .hour = 18, .minute = 7}),
            .playedTime = 26 * 3600 + 5 * 60 + 59,
            .playerLevel = 7,
            .diamondAmount = 1250,
            .runeAmount = 12};
  }
};

TEST_F(ServiceWindows, StorageSlotsFollowTheirModes) {
  PanelStorageSelect& panel = Storage();
  panel.PushAndPause();
  panel.SetMessage(StorageCategory::Main, StorageCategory::Beta);
  EXPECT_THAT(panel.Message(), testing::HasSubstr("the test version's save"));
  panel.AddSlot(StorageLoadMode::Load, StorageCategory::Main,
                Saved(StorageCategory::Main, FileValidation::NotExist));
  panel.AddSlot(StorageLoadMode::Keep, StorageCategory::Main, Saved(StorageCategory::Main));
  panel.AddSlot(StorageLoadMode::Inherit, StorageCategory::Beta,
                Saved(StorageCategory::Beta, FileValidation::InvalidDataVersion));
  panel.AddSlot(StorageLoadMode::LoadRemote, StorageCategory::QVSDK_CloudSave,
                Saved(StorageCategory::QVSDK_CloudSave));
  panel.AddSlot(StorageLoadMode::None, StorageCategory::Main, Saved(StorageCategory::Main));
  const auto& slots = panel.Elements();
  ASSERT_EQ(slots.size(), 4u) << "a mode the panel does not know adds nothing";

  EXPECT_EQ(slots[0].note, "Start a new save") << "a Load without a save creates one";
  EXPECT_EQ(slots[0].name, "the main save");
  EXPECT_THAT(slots[0].confirmMessage, testing::Optional(testing::HasSubstr("as the main save")));
  EXPECT_FALSE(slots[0].status);
  EXPECT_FALSE(slots[0].ui->timeText->Object().ActiveSelf());

  EXPECT_EQ(slots[1].note, "Keep this save");
  EXPECT_FALSE(slots[1].confirmMessage) << "keeping asks nothing";
  EXPECT_EQ(slots[1].ui->timeText->Text(), "12/24/2026 6:07 PM");
  EXPECT_EQ(
      slots[1].ui->Lines(),
      (Lines{{"Time played: ", "26h 5min"}, {"Level: ", "Lv.7"}, {"Diamonds: ", "1250"}, {"Runes: ", "12"}}));

  EXPECT_EQ(slots[2].ui->timeText->Text(), "This save cannot be read") << "validation -2";
  EXPECT_TRUE(slots[2].ui->Lines().empty());
  EXPECT_TRUE(slots[2].confirmMessage);

  EXPECT_EQ(slots[3].name, "The cloud");
  EXPECT_FALSE(slots[3].confirmMessage);

  // The cloud and the test version first; what the order leaves out stays behind it.
  constexpr std::array kOrder{StorageCategory::QVSDK_CloudSave, StorageCategory::Beta};
  panel.SetSlotOrder(kOrder);
  const auto place = [&](size_t slot) { return slots[slot].ui->GetTransform().SiblingIndex(); };
  EXPECT_LT(place(3), place(2));
  EXPECT_LT(place(2), place(0));
  EXPECT_LT(place(0), place(1));

  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  Settle();
  EXPECT_EQ(Storage().Elements().size(), 4u);
  // A detail line's label ends in a half-width colon and a blank in Chinese too.
  panel.AddSlot(StorageLoadMode::Keep, StorageCategory::Main, Saved(StorageCategory::Main));
  ASSERT_FALSE(panel.Elements().back().ui->Lines().empty());
  EXPECT_EQ(panel.Elements().back().ui->Lines().front().first, "游戏时长: ");
  panel.Pop();
  Settle();
  EXPECT_TRUE(panel.Elements().empty()) << "closing returns the slots";
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

TEST_F(ServiceWindows, TheStorageChoiceIsAnsweredByEveryHandAndLeavingKeepsTheSave) {
  const auto open = [](Task<StorageCategory>& answer) -> PanelStorageSelect& {
    PanelStorageSelect& panel = Storage();
    panel.SetMessageCloudConflict();
    panel.AddSlot(StorageLoadMode::LoadLocal, StorageCategory::Main, Saved(StorageCategory::Main));
    panel.AddSlot(StorageLoadMode::Inherit, StorageCategory::QVSDK_CloudSave,
                  Saved(StorageCategory::QVSDK_CloudSave));
    panel.AllowCancel();
    answer = panel.GetResultAsync();
    panel.PushAndPause();
    Settle();
    return panel;
  };
  Task<StorageCategory> answer;
  PanelStorageSelect& panel = open(answer);
  EXPECT_EQ(panel.Message(),
            "Your saves on this device and in the cloud differ. Which one do you want to play on?");
  InEachLanguage([] {
    Storage().SetMessageCloudConflict();
    Settle();
    Picture("storage_select");
  });
  EXPECT_EQ(Storage().Message(), "本地存档和云端存档冲突, 要使用哪个?") << "as the language was";

  // The keyboard: to the second slot, which asks first; no leaves the panel waiting, yes chooses.
  Move(CmdAxisDirection::Right);
  Press(InputCmd::Confirm);
  ASSERT_EQ(Top(), PanelType::Confirm);
  Press(InputCmd::Cancel);
  EXPECT_EQ(Top(), PanelType::StorageSelect);
  EXPECT_TRUE(answer.IsPending());
  Press(InputCmd::Confirm);
  Press(InputCmd::Confirm);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), StorageCategory::QVSDK_CloudSave);
  Storage().Pop();
  Settle();

  // The pointer, on a slot that asks nothing.
  open(answer);
  Click(Deref(Storage().Elements()[0].ui->GetComponent<UIRect>()));
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), StorageCategory::Main);
  Storage().Pop();
  Settle();

  // Leaving by the cancel command answers no category, and the storage layer keeps the save in play.
  open(answer);
  Press(InputCmd::Cancel);
  ASSERT_TRUE(answer.IsCompleted()) << "nobody waits for ever";
  EXPECT_EQ(answer.Result(), StorageCategory::None);
  EXPECT_NE(Top(), PanelType::StorageSelect);
}

// While the start-up asks which save to play on, the account's corner buttons show at the lower right, where
// the chooser's hints stand: at every shape of window the game may take, and in both languages, the hints
// keep clear of them and on the screen, the slots lie under neither, and the hints go back once the buttons
// go.
TEST_F(ServiceWindows, TheStorageChoiceKeepsItsHintsClearOfTheAccountButtons) {
  sdk::accountui::AccountSdkUIFacade& accounts = AccountCorner();
  const auto hintBounds = [] {
    std::vector<Bounds> shown;
    for (InputHintButton* button : ShownHintButtons(Storage().uiActionHints.Get()))
      shown.push_back(UIRect::Of(*button).WorldBounds());
    return shown;
  };
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    Settle();
    PanelStorageSelect& panel = CloudConflict();
    panel.PushAndPause();
    Settle();
    // The buttons speak the player's language, as the rest of the screen does.
    const bool chinese = language == Language::Sc();
    EXPECT_EQ(Caption(accounts.CloudSaveInfoBtn), chinese ? "云存档" : "Cloud saves");
    EXPECT_EQ(Caption(accounts.AccountInformationBtn), chinese ? "账号" : "Account");
    for (const Vec2i& size : {Vec2i{1280, 720}, Vec2i{1920, 1080}, Vec2i{1024, 768}, Vec2i{800, 600},
                              Vec2i{1280, 1024}, Vec2i{2560, 1080}, Vec2i{640, 480}}) {
      const std::string name = fmt::format("{}x{} {}", size.x, size.y, language->shortKey);
      engine::screen::Resize(size);
      Settle();
      const std::optional<Bounds> corner = sdk::accountui::AccountSdkUIFacade::CornerButtonsOnScreen();
      ASSERT_TRUE(corner) << name;
      const std::vector<Bounds> hints = hintBounds();
      ASSERT_EQ(hints.size(), 2u) << name;
      // Where the row leaves them room beside the buttons, the hints stand on the buttons' line.
      if (size == Vec2i{1280, 720} || size == Vec2i{640, 480}) {
        for (const Bounds& hint : hints) EXPECT_NEAR(hint.center.y, corner->center.y, 1) << name;
      }
      for (const Bounds& hint : hints) {
        EXPECT_FALSE(hint.Intersects(*corner)) << name << ": a hint under the account's buttons";
        EXPECT_GE(hint.Min().x, 0) << name;
        EXPECT_GE(hint.Min().y, 0) << name;
        EXPECT_LE(hint.Max().x, size.x) << name;
      }
      for (const Element& slot : panel.Elements()) {
        const Bounds card = UIRect::Of(*slot.ui).WorldBounds();
        EXPECT_FALSE(card.Intersects(*corner)) << name << ": a slot under the account's buttons";
        for (const Bounds& hint : hints)
          EXPECT_FALSE(card.Intersects(hint)) << name << ": a slot over a hint";
      }
      if (size.x == 1280 && size.y == 720) Picture("storage_select_corner");
      if (size.x == 800) Picture("storage_select_corner_800x600");
    }
    engine::screen::Resize({1280, 720});
    Settle();
    // Without the buttons the hints end at the right as the template places them.
    accounts.HideRightBottom();
    Settle();
    const float rightmost =
        std::ranges::max(hintBounds(), {}, [](const Bounds& b) { return b.Max().x; }).Max().x;
    EXPECT_GT(rightmost, 1280 * 0.9f);
    accounts.ShowRightBottom();
    panel.Pop();
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  accounts.HideRightBottom();
}

// The account's corner buttons are drawn over the game's screens: while the chooser asks before replacing a
// save, they are dimmed as the chooser is and neither the pointer nor a press works them; once the question
// is answered they are bright and work again.
TEST_F(ServiceWindows, TheAccountButtonsRestUnderTheStorageChoicesQuestion) {
  sdk::accountui::AccountSdkUIFacade& accounts = AccountCorner();
  const auto covered = [](const Ref<Button>& button) {
    const auto* group = button->GetComponent<CanvasGroup>();
    return !button->IsInteractable() && group && group->alpha < 0.5f;
  };
  const auto bright = [](const Ref<Button>& button) {
    const auto* group = button->GetComponent<CanvasGroup>();
    return button->IsInteractable() && (!group || group->alpha == 1);
  };
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    Settle();
    PanelStorageSelect& panel = CloudConflict();
    panel.AskBeforeReplacing();
    const Task<StorageCategory> answer = panel.GetResultAsync();
    panel.PushAndPause();
    Settle();
    for (const Ref<Button>& button : {accounts.CloudSaveInfoBtn, accounts.AccountInformationBtn})
      EXPECT_TRUE(bright(button)) << "with nothing over the chooser";

    panel.Choose(1);
    Settle();
    ASSERT_EQ(Top(), PanelType::Confirm);
    for (const Ref<Button>& button : {accounts.CloudSaveInfoBtn, accounts.AccountInformationBtn})
      EXPECT_TRUE(covered(button)) << "under the question";
    Picture("storage_select_question_corner");
    Click(UIRect::Of(*accounts.AccountInformationBtn));
    Click(UIRect::Of(*accounts.CloudSaveInfoBtn));
    Settle();
    EXPECT_FALSE(Deref(accounts.InformationView()).IsActiveAndEnabled()) << "a click under the question";
    EXPECT_FALSE(Deref(accounts.CloudSaveView()).IsActiveAndEnabled()) << "a click under the question";
    EXPECT_EQ(Top(), PanelType::Confirm);

    Press(InputCmd::Cancel);
    ASSERT_EQ(Top(), PanelType::StorageSelect);
    EXPECT_TRUE(answer.IsPending());
    for (const Ref<Button>& button : {accounts.CloudSaveInfoBtn, accounts.AccountInformationBtn})
      EXPECT_TRUE(bright(button)) << "once the question is answered";
    panel.Pop();
    Settle();
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  accounts.HideRightBottom();
}

// The account dialogs carry the game's own key caps, before their captions and following the focus.
TEST_F(ServiceWindows, TheAccountDialogsCarryTheGamesKeyCaps) {
  QVSDKPlatform::ShowKeyCapsOnAccountWindows();
  Transform& canvas = Deref(sdk::accountui::AccountSdkUIFacade::GetCloudSaveCanvas()).GetTransform();
  sdk::accountui::UIWindowDialog& dialog = Deref(sdk::accountui::UiUtil::ShowDialogWindow(
      &canvas, "Warning", "Sign out? Your progress stays with your account.", {"OK", nullptr},
      {"Cancel", nullptr}));
  Settle();
  const auto capOn = [](const sdk::accountui::UIWindowDialog& shown, bool agree) {
    const Transform* cap = (agree ? shown.AgreeBtn : shown.DisAgreeBtn)->GetTransform().Find("KeyCap");
    const auto* icon = cap && cap->Object().IsActive() ? cap->Object().GetComponent<InputCmdIcon>() : nullptr;
    return icon ? icon->Cmd() : InputCmd::None;
  };
  EXPECT_EQ(capOn(dialog, true), InputCmd::Confirm);
  EXPECT_EQ(capOn(dialog, false), InputCmd::Cancel);
  const Bounds cap = UIRect::Of(*dialog.AgreeBtn->GetTransform().Find("KeyCap")).WorldBounds();
  const Bounds caption =
      UIRect::Of(Deref(dialog.AgreeBtn->GetComponentInChildren<engine::Label>())).WorldBounds();
  EXPECT_LT(cap.Max().x, caption.center.x) << "before the caption";
  EXPECT_TRUE(UIRect::Of(*dialog.AgreeBtn).WorldBounds().Contains(cap.center));
  Picture("account_dialog_caps");
  dialog.DisAgreeBtn->Select();  // offline the title beneath would hear the arrow keys
  Settle();
  EXPECT_EQ(capOn(dialog, false), InputCmd::Confirm);
  EXPECT_EQ(capOn(dialog, true), InputCmd::SystemAxis) << "the key that moves there";
  dialog.OnClickCancel();
  sdk::accountui::KeyCaps::Show = nullptr;
}

TEST_F(ServiceWindows, AwardsAreShownOneAtATimeInThePanelOfTheirType) {
  const std::vector<GamePropertyItem> awards = {{GamePropertyType::Diamond, 40},
                                                {GamePropertyType::PremiumDiamond, 5},
                                                {GamePropertyType::TalentPoint, 2}};
  Task<> none = PanelLevelUpConfirm::ShowAwards({}, PanelType::PassAwardConfirm, false);
  EXPECT_TRUE(none.IsCompleted()) << "nothing to show";

  // Only what the game grants alone: the premium diamonds are the service's.
  Task<> shown = PanelLevelUpConfirm::ShowAwards(awards, PanelType::PassAwardConfirm, true);
  std::vector<GamePropertyItem> seen;
  for (int round = 0; round < 4 && shown.IsPending(); ++round) {
    Settle();
    ASSERT_EQ(Top(), PanelType::PassAwardConfirm);
    auto& panel = Deref(UI().GetOpeningPanel<PanelLevelUpConfirm>(PanelType::PassAwardConfirm));
    seen.push_back(panel.Award().value());
    if (round == 0) InEachLanguage([&panel] { Redrawn(panel, "pass_award"); });
    round % 2 ? Press(InputCmd::Confirm) : Click("Confirm");
  }
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_EQ(seen, (std::vector{awards[0], awards[2]}));

  // The shop's panel shows all, and its heading says they were bought.
  shown = PanelLevelUpConfirm::ShowAwards({awards[1]}, PanelType::GetAwardConfirm, false);
  Settle();
  ASSERT_EQ(Top(), PanelType::GetAwardConfirm);
  auto& bought = Deref(UI().GetOpeningPanel<PanelLevelUpConfirm>(PanelType::GetAwardConfirm));
  EXPECT_THAT(bought.awardCard->title->Text(), testing::HasSubstr("5"));
  InEachLanguage([&bought] { Redrawn(bought, "get_award"); });
  Press(InputCmd::Cancel);
  EXPECT_TRUE(shown.IsCompleted());
}

// With no ad agent to load from, the ad panel waits with its loading sign until the player leaves it.
TEST_F(ServiceWindows, TheAdPanelWaitsForItsAdUntilThePlayerLeaves) {
  std::vector<bool> heard;
  PanelAd& panel = Deref(UI().GetPanel<PanelAd>(PanelType::Ad));
  ASSERT_TRUE(panel.Init(AdScene::Menu, [&heard](bool watched) { heard.push_back(watched); }));
  panel.PushAndPause();
  StepSeconds(2);
  EXPECT_TRUE(panel.loadingIndicator->ActiveSelf());
  InEachLanguage([] { Picture("ad_loading"); });
  Click("Close");
  EXPECT_EQ(heard, std::vector{false});
  EXPECT_NE(Top(), PanelType::Ad);
}

// Offline the bridge has no service, which the review question does not need.
TEST_F(ServiceWindows, TheReviewIsAskedAsOftenAsEachSceneAllowsAndNeverTwiceWithinTheInterval) {
  QVSDKPlatform bridge;
  EXPECT_TRUE(bridge.IsRealGuest()) << "nobody is signed in";
  EXPECT_TRUE(bridge.TryCallReview(1, 2));
  EXPECT_FALSE(bridge.TryCallReview(2, 1)) << "another scene within the interval";
  const float asked = Preferences::GetFloat(QVSDKPlatform::KeyLastCallReviewMinutes, -1);
  EXPECT_GE(asked, kMinutesInApp);
  const auto beforeInterval = [&](float minutes) {
    Preferences::SetFloat(QVSDKPlatform::KeyLastCallReviewMinutes, asked - minutes);
  };
  beforeInterval(QVSDKPlatform::CallReviewIntervalMinutes - 1);
  EXPECT_FALSE(bridge.TryCallReview(1, 2));
  beforeInterval(QVSDKPlatform::CallReviewIntervalMinutes + 1);
  EXPECT_TRUE(bridge.TryCallReview(1, 2));
  beforeInterval(QVSDKPlatform::CallReviewIntervalMinutes + 1);
  EXPECT_FALSE(bridge.TryCallReview(1, 2)) << "the victory screen asks twice at most";
  EXPECT_TRUE(bridge.TryCallReview(3, 1));
  EXPECT_EQ(Game::Statistics().QueryInt(RecordItem::ShowedReviewAsk, 1), 2);
  EXPECT_EQ(Game::Statistics().QueryInt(RecordItem::ShowedReviewAsk, 3), 1);
}

// The services' windows over the title keep the keys they take: the title neither moves under the real-name
// form nor starts a run on the Enter that confirms a popup, and hears the next press once they have gone.
TEST_F(ServiceWindows, TheServicesWindowsKeepTheKeysFromTheTitle) {
  Game::ReplacePlatform(std::make_unique<QVSDKPlatform>());
  // The title's own choice, whatever the services' windows select on the screen.
  const auto titleChoice = [] {
    const UINavigationLayer* layer = Game::UISystem().Navigator.CurrentLayer();
    const UINavigationElement* element = layer ? layer->Selecting() : nullptr;
    return element && element->selectable ? element->selectable->Object().name : std::string();
  };
  Move(CmdAxisDirection::Down);
  const std::string chosen = titleChoice();
  ASSERT_FALSE(chosen.empty());

  ASSERT_TRUE(sdk::realname::VerifyRealNameView::Show());
  Settle();
  Move(CmdAxisDirection::Down);
  Move(CmdAxisDirection::Down);
  sdk::realname::VerifyRealNameView::Hide();
  Settle();
  EXPECT_EQ(titleChoice(), chosen) << "the title moved under the real-name form";

  int confirmed = 0;
  ASSERT_TRUE(sdk::CommonUIUtils::ShowWindowOneButton("Title", "Text", "OK", [&confirmed] { ++confirmed; }));
  Settle();
  Press(InputCmd::Confirm);
  EXPECT_EQ(confirmed, 1);
  Settle();
  EXPECT_EQ(Top(), PanelType::Start) << "the popup's Enter started nothing on the title";
  // The first press gives the screen's focus back to the title's choice, which the popup took; the next
  // moves.
  Move(CmdAxisDirection::Down);
  Move(CmdAxisDirection::Down);
  EXPECT_NE(titleChoice(), chosen) << "the title hears the keys again";
}

// A service page needs a display, so the display run takes it (by its name).
class DisplayedServiceWindows : public engine::OnDisplay<ServiceWindows> {};

// A service page over the title: the bar under it names only what closes it, a click on that hint closes it,
// and the title's own hints come back.
TEST_F(DisplayedServiceWindows, AServicePageShowsOnlyTheHintThatClosesIt) {
  Game::ReplacePlatform(std::make_unique<QVSDKPlatform>());
  Settle();
  const std::vector<std::string> title = ShownHints();
  ASSERT_FALSE(title.empty());
  service_peer::ScopedPeer peer;
  auto page = std::make_shared<sdk::WebViewClient>(sdk::WebviewSetting{});
  page->ShowOrCreateWebview("http://127.0.0.1:" + std::to_string(peer->HttpPort()) + "/pages/terms");
  ASSERT_TRUE(page->IsShowing());
  Settle();
  EXPECT_EQ(ShownHints(), std::vector<std::string>{MLString(MLKey::policy_dialog_close).Value()});
  const std::vector<InputHintButton*> bar = ShownHintButtons(FrontHintBar());
  ASSERT_FALSE(bar.empty());
  Click(UIRect::Of(*bar.front()));
  Settle();
  EXPECT_FALSE(page->IsShowing());
  EXPECT_EQ(ShownHints(), title);
}

// A minor's play-time notice takes the keys while it shows; closed by them, it leaves the title's focus mark
// where it was, and the next press moves it.
TEST_F(ServiceWindows, ClosingThePlayTimeNoticeGivesTheTitleItsFocusMarkBack) {
  Game::ReplacePlatform(std::make_unique<QVSDKPlatform>());
  Move(CmdAxisDirection::Down);
  const UINavigationLayer* title = Game::UISystem().Navigator.CurrentLayer();
  ASSERT_TRUE(title && title->Selecting() && title->Selecting()->selectable);
  const SceneObject* chosen = &title->Selecting()->selectable->Object();
  ASSERT_EQ(UIEvents::Selected(), chosen);

  using sdk::realname::AntiAddictionView;
  LoadAccountTexts();
  ASSERT_TRUE(AntiAddictionView::Show(sdk::realname::NetText("realname/vn_play_time_limit_150_minutes", ""),
                                      /*justShowNotice=*/true));
  Settle();
  engine::screen::Key(SDLK_DOWN);
  Settle();
  ASSERT_EQ(UIEvents::Selected(), &AntiAddictionView::Live()->_confirmButton->Object());
  EXPECT_EQ(AntiAddictionView::Live()->_confirmButtonText->Text(), "Got it") << "the notice's own words";
  Picture("play-time-notice");
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  Settle();
  AntiAddictionView::Live()->RefreshDesc(
      sdk::realname::NetText("realname/vn_play_time_limit_150_minutes", ""));
  Settle();
  Picture("play-time-notice");
  MultiLanguage::Instance()->SetLanguage(Language::En());
  Settle();
  engine::screen::Key(SDLK_RETURN);
  Settle();
  ASSERT_FALSE(AntiAddictionView::Live());
  EXPECT_EQ(UIEvents::Selected(), chosen) << "the title's focus mark is back at once";
  Picture("play-time-notice-closed");
  EXPECT_EQ(Top(), PanelType::Start) << "the notice's Enter started nothing on the title";
  Move(CmdAxisDirection::Down);
  EXPECT_NE(UIEvents::Selected(), chosen) << "the first press after the notice moves the focus";
}

// What the services are told of the device's time zone, read from the real clock.
TEST_F(ServiceWindows, TheOffsetFromUtcIsWholeMinutesTowardZero) {
  Clock::Simulate(0);  // the device's own clock and zone
  ASSERT_FALSE(Clock::IsSimulated());
  const std::string zone = getenv("TZ") ? getenv("TZ") : "";
  for (const auto& [posix, minutes] :
       {std::pair("CST-8", 480), std::pair("NST+3:30", -210), std::pair("UTC0", 0)}) {
    setenv("TZ", posix, 1);
    tzset();
    // Many times, since the fault was in the time between two readings of the clock.
    for (int reading = 0; reading < 1000; ++reading)
      ASSERT_EQ(QVSDKPlatform::UtcOffsetMinutes(), minutes) << posix;
  }
  zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
  tzset();
  Clock::Simulate(1 / 60.0);
}

}  // namespace
}  // namespace game
