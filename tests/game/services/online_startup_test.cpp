// The game's start-up with the real bridge against the service peer: the distribution that the peer writes,
// the account panel until a guest signs in, and the steps after it in their order; a configuration that asks
// for an update ends the game with status 2.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_screens.h"
#include "engine/net/http.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/foundation/ui_index.h"
#include "game/services/bridge/analytics_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/services/screens/panel_account.h"
#include "game/services/screens/panel_bind_device.h"
#include "game/services/screens/panel_change_log.h"
#include "game/services/show_app_version.h"
#include "game/storage/account_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/widgets/menu_tab.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/velkaro_service.h"
#include "sdk/transport/privacy/privacy_windows.h"
#include "sdk/transport/webview/web_view_client.h"
#include "service_peer/distribution.h"
#include "service_peer/peer.h"
#include "service_peer/store.h"
#include "support/on_display.h"

namespace game {
namespace {

class OnlineStartup : public sdk::ServiceTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    distro = std::filesystem::temp_directory_path() / ("duskmere-online-" + std::to_string(::getpid()));
    config.streamingAssetsDir = distro;
    // Drawn, with the clocks of a player's start: the logos take the time they take for a person.
    config.headless = false;
    config.offscreen = true;
  }
  void SetUp() override {
    ServiceTest::SetUp();
    // A player who agreed to the terms and the privacy policy at an earlier start.
    if (agreedBefore) Game::AgreePolicy();
    StageDistribution(distro, BuildConfig(), Options());
    Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings::OfDistribution(distro)));
  }
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  // The agents that the distribution's build lists; none for the peer's own.
  virtual std::string_view BuildConfig() const { return {}; }
  // What the distribution asks of the player before the game.
  virtual service_peer::DistributionOptions Options() const { return {}; }

  static PanelType Top() {
    const UIController* ui = UIController::Instance();
    const UIPanel* panel = ui ? ui->CurrentPanel() : nullptr;
    while (panel && panel->ParentPanel) panel = panel->ParentPanel;  // a page is its panel's
    return panel ? panel->panelType : PanelType::None;
  }

  static std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& request : Peer().Requests()) paths.push_back(request.path);
    return paths;
  }

  // The position of the first request to that path; -1 when there was none.
  static int PlaceOf(const std::vector<std::string>& paths, std::string_view path) {
    const auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
  }

  // Never in the frame that a panel opened and took the keys: that frame's presses do not count.
  static void Press(KeyCode key) {
    Step();
    InjectInput::Key(key, true);
    Step(3);
    InjectInput::Key(key, false);
    Step(3);
  }

  static UIRect& Shown(std::string_view name) {
    UIRect* found = nullptr;
    for (UIRect* rect : UIIndex::Instance()->GetComponentsInChildren<UIRect>(true)) {
      if (rect->Name() == name) found = rect;
    }
    return Deref(found);
  }

  Path distro;
  bool agreedBefore = true;
};

TEST_F(OnlineStartup, AGuestSignsInAndTheStepsFollowInTheirOrder) {
  // The newer grant calls, with which the late start-up asks for the unclaimed grants.
  Peer().Seed("configurations",
              R"({"gameVersion": "", "configurations": "{\"Dynamic\": {\"apiVersionCode\": 1}}"})");
  std::vector<std::string> logged;
  const ListenerId listening =
      OnLog().Subscribe([&logged](LogLevel, std::string_view message) { logged.emplace_back(message); });
  const auto started = std::chrono::steady_clock::now();
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; })) << "the account panel waits for a sign-in";
  ASSERT_NE(Game::QVPlatform(), nullptr) << "a distribution starts the real bridge";
  EXPECT_FALSE(Game::QVPlatform()->HaveLogin);
  const std::vector<std::string> beforeSignIn = Paths();
  EXPECT_GE(PlaceOf(beforeSignIn, "/Time/UtcNow"), 0);
  EXPECT_LT(PlaceOf(beforeSignIn, "/Time/UtcNow"), PlaceOf(beforeSignIn, "/Configurator/Configurations"));
  EXPECT_LT(PlaceOf(beforeSignIn, "/Configurator/Configurations"),
            PlaceOf(beforeSignIn, "/Announcement/Announcements"));

  const auto seconds = [&started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  const double panelShown = seconds();
  Press(KeyCode::F);  // the guest
  ASSERT_TRUE(WaitFor([] { return Game::QVPlatform()->HaveLogin; }));
  const double signedIn = seconds();
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60)) << testing::PrintToString(Paths());
  // The first start on a desktop asks for the controls before the title, online as offline.
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start || Top() == PanelType::FirstControlSettings; }))
      << "the title";
  const double online = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::vector<std::string> paths = Paths();
  // Sign-in, then the device, then the late start-up: grants, mails and the player's status.
  const std::vector<std::string> order = {"/Time/UtcNow",
                                          "/Configurator/Configurations",
                                          "/Announcement/Announcements",
                                          "/GameSave/TryAutoBindDevice",
                                          "/KVSave/GetString",
                                          "/GameSave/CheckUnclaimedPlatformGeneralNotifies",
                                          "/Mail/GetMails",
                                          "/GameSave/FetchPlayerStatusV2"};
  for (size_t i = 1; i < order.size(); ++i) {
    EXPECT_GE(PlaceOf(paths, order[i - 1]), 0) << order[i - 1];
    EXPECT_LT(PlaceOf(paths, order[i - 1]), PlaceOf(paths, order[i]))
        << order[i] << " comes after " << order[i - 1];
  }
  // The game's own account of the same start: the facade and its integrations, the consent, the
  // announcements, the sign-in, the device, the cloud copies, the saves read from them, the late start-up.
  OnLog().Unsubscribe(listening);
  const std::vector<std::string_view> steps = {"AccountStateManager initialized",
                                               "隐私协议 授权状态：true",
                                               "拉取公告中...",
                                               "[Account] Login Success",
                                               "BindDevice 1 : ",
                                               "[IO] QVSDK.KvSave.Download('UserSaveData')",
                                               "MemoryFS.Read('UserSaveData')",
                                               "==1204 调用新版CheckUnclaimedThing",
                                               "ApplyPlayerSaveStatus"};
  const auto lineOf = [&logged](std::string_view step) {
    const auto found =
        std::ranges::find_if(logged, [step](const std::string& line) { return line.starts_with(step); });
    return found == logged.end() ? -1 : static_cast<int>(found - logged.begin());
  };
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(lineOf(steps[i - 1]), 0) << steps[i - 1];
    EXPECT_LT(lineOf(steps[i - 1]), lineOf(steps[i])) << steps[i] << " comes after " << steps[i - 1];
  }
  EXPECT_TRUE(Game::QVPlatform()->HaveLogin);
  if (Top() == PanelType::FirstControlSettings) Press(KeyCode::R);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  Step(60);
  const Path pictures = BuildDir() / "pictures" / "bridge panels";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((pictures / "title_online_en.png").string()));
  // Each service entry has one place: the title keeps the agreements, the deletion and the sign-out, the
  // More menu the rest, all of them only with the real bridge.
  for (const std::string_view entry : {"Agreement", "Logoff", "SignOut"})
    EXPECT_TRUE(Shown(entry).Object().ActiveSelf()) << entry;
  // Up from the top of the menu stays on it, never reaching the corner's sign-out above.
  const auto focus = [] { return UIEvents::Selected() ? UIEvents::Selected()->name : ""; };
  ASSERT_EQ(focus(), "NewRun");
  Press(KeyCode::UpArrow);
  EXPECT_EQ(focus(), "NewRun");
  auto* others = UIController::Instance()->OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  Step(30);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((pictures / "more_online_en.png").string()));
  std::vector<MenuTarget> offered;
  for (const MenuNoticeElement* entry : others->Elements()) offered.push_back(entry->target);
  EXPECT_THAT(offered, ::testing::IsSupersetOf({MenuTarget::Announcements, MenuTarget::Mails,
                                                MenuTarget::ExchangeCode, MenuTarget::Accounts}));
  // The identity check and the age rating get no entry, even where the bridge has their pages.
  EXPECT_THAT(offered, ::testing::Not(::testing::Contains(MenuTarget::RealName)));
  EXPECT_THAT(offered, ::testing::Not(::testing::Contains(MenuTarget::AgeTip)));
  EXPECT_TRUE(Game::Platform().OffersPage(IPlatformAPI::Page::AgeRating));
  others->Pop();
  Step(30);
  auto& realNames = Deref(Game::QVPlatform()->QVSDK).Config.Distro.RealNameChannelConfig;
  EXPECT_FALSE(Game::Platform().OffersPage(IPlatformAPI::Page::RealName));
  realNames.emplace().isEnabled = true;
  EXPECT_TRUE(Game::Platform().OffersPage(IPlatformAPI::Page::RealName));
  others = UIController::Instance()->OpenPanel<PanelMenuOthers>(PanelType::MenuOthers);
  ASSERT_TRUE(others);
  Step(30);
  EXPECT_FALSE(std::ranges::any_of(others->Elements(), [](const Ref<MenuNoticeElement>& entry) {
    return entry->target == MenuTarget::RealName;
  }));
  others->Pop();
  Step(30);
  realNames.reset();

  // Analytics: every event carries the distribution's channel and the version, under the player's id.
  const std::optional<std::string> analytics = ReadTextFile(DataDir() / AnalyticsHelper::kFileName);
  ASSERT_TRUE(analytics) << "the stand-in of the analytics service writes its lines";
  const std::string accountId = std::to_string(Game::Account().user.id);
  EXPECT_THAT(*analytics, testing::HasSubstr(R"("type":"login","time")"));
  EXPECT_THAT(*analytics, testing::HasSubstr("\"distinct_id\":\"" + accountId + "\""));
  size_t events = 0;
  for (const std::string& line : Split(*analytics, '\n')) {
    if (line.find(R"("type":"track")") == std::string::npos || line.find("properties") == std::string::npos)
      continue;
    ++events;
    EXPECT_THAT(line, testing::HasSubstr("\"channel_name\""));
    EXPECT_THAT(line, testing::HasSubstr("\"version_name\""));
  }
  EXPECT_GT(events, 0u);

  // The same start offline, as a new program on the same machine, for the time it takes to the title.
  ApplicationConfig config = Application::Config();
  config.streamingAssetsDir = DataDir() / "no distribution";
  config.dataDir = DataDir() / "offline";
  Application::Stop();
  sdk::VelkaroService::Reset();
  sdk::SdkConfigManager::Reset();
  Application::Start(std::move(config));
  const uint64_t sentBefore = HttpClient::RequestsSent();
  EXPECT_GT(sentBefore, 0u) << "the online start's requests were counted";
  const auto offlineStarted = std::chrono::steady_clock::now();
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start || Top() == PanelType::FirstControlSettings; }));
  const double offline =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - offlineStarted).count();
  Step(60);
  EXPECT_EQ(HttpClient::RequestsSent(), sentBefore) << "no request leaves an offline game";
  EXPECT_EQ(Game::QVPlatform(), nullptr) << "without a distribution the game plays offline";
  EXPECT_FALSE(std::filesystem::exists(DataDir() / AnalyticsHelper::kFileName)) << "and reports to nobody";
  RecordProperty("online_seconds", std::to_string(online));
  RecordProperty("offline_seconds", std::to_string(offline));
  std::printf("to the title: online %.2f s (panel at %.2f s, signed in at %.2f s), offline %.2f s\n", online,
              panelShown, signedIn, offline);
}

// A channel's build lists an account agent, whose SDK the host starts as the game starts: the services find
// the hub ready when they first ask, with no retry half a second later.
// The first start online: the terms and the privacy policy come first, and until the player agrees nothing
// but the clock is asked, with the identity every request carries; the agreement is kept, and withdrawn from
// the title's Agreements it is asked for again. A refusal says why the game closes, and closes it.
class FirstStart : public OnlineStartup {
 protected:
  FirstStart() { agreedBefore = false; }

  static bool EachNamesTheDevice() {
    const auto requests = Peer().Requests();
    return !requests.empty() && std::ranges::all_of(requests, [](const auto& request) {
      return request.Header("x-unique-id").value_or("") == sdk::NativeAdapter::GetUniqueId();
    });
  }
};

TEST_F(FirstStart, OnlyTheClockIsAskedBeforeTheAgreementWhichIsKeptAndMayBeWithdrawn) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Policy; })) << testing::PrintToString(Paths());
  EXPECT_FALSE(Game::HaveInit1) << "the platform's start asks, inside the first step";
  Step(30);
  EXPECT_THAT(Paths(), testing::ElementsAre("/Time/UtcNow")) << "only the clock before the agreement";
  EXPECT_TRUE(EachNamesTheDevice());
  EXPECT_FALSE(std::filesystem::exists(DataDir() / AnalyticsHelper::kFileName)) << "nor any analytics";

  Press(KeyCode::F);  // agree
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  EXPECT_TRUE(Game::HasAgreedPolicy());
  // The canvas was made for the agreement, before the first step had finished; the label shows the build all
  // the same.
  ShowAppVersion* versionLabel = UIIndex::Instance()->appVersionText.Get();
  ASSERT_NE(versionLabel, nullptr);
  EXPECT_THAT(versionLabel->GetComponent<Label>()->Text(), testing::HasSubstr("v1.0.0"));
  const auto requests = Peer().Requests();
  ASSERT_GT(requests.size(), 1u);
  EXPECT_TRUE(EachNamesTheDevice());

  Press(KeyCode::F);  // the guest
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60));
  if (Top() == PanelType::FirstControlSettings) Press(KeyCode::R);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  // The canvas made to ask for the agreement is the menu's: the menu does not make a second one.
  size_t canvases = 0;
  for (const Transform* root : Scenes::Roots())
    canvases += root->Object().GetComponentsInChildren<UIIndex>(/*includeInactive=*/true).size();
  EXPECT_EQ(canvases, 1u);

  // The title's Agreements shows the texts again, and withdrawing, once confirmed, closes the game.
  Game::QVPlatform()->OpenPrivacyPage();
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Policy; }));
  Press(KeyCode::F);  // withdraw
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Confirm; }));
  EXPECT_FALSE(Application::HasQuit()) << "it asks first";
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }));
  EXPECT_FALSE(Game::HasAgreedPolicy()) << "the next start asks again";
  Step(2);
  // The analytics service heard the application start, and now its end.
  const std::optional<std::string> analytics = ReadTextFile(DataDir() / AnalyticsHelper::kFileName);
  ASSERT_TRUE(analytics);
  EXPECT_THAT(*analytics, testing::HasSubstr(R"("event":"app_install_or_start")"));
  EXPECT_THAT(*analytics, testing::HasSubstr(R"("event":"app_end")"));
}

TEST_F(FirstStart, ARefusalSaysWhyTheGameClosesAndSendsNothingMore) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Policy; }));
  Press(KeyCode::Escape);  // refuse
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() != nullptr; }));
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("so it will close now"));
  EXPECT_FALSE(Application::HasQuit()) << "until the player has read it";
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }));
  EXPECT_EQ(Application::ExitStatus(), 0);
  EXPECT_FALSE(Game::HasAgreedPolicy());
  EXPECT_THAT(Paths(), testing::ElementsAre("/Time/UtcNow"));
  EXPECT_TRUE(EachNamesTheDevice());
}

// A distribution whose host asks for consent before the game: the host's question is the player's one
// agreement, which stands for the game's terms and privacy policy, so the game asks nothing after it.
class HostConsent : public FirstStart {
 protected:
  service_peer::DistributionOptions Options() const override { return {.privacy = true}; }

  // Agrees to the host's question, signs in as a guest and goes on to the title.
  static void AgreeAndReachTheTitle() {
    Press(KeyCode::Return);  // agree
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
    Press(KeyCode::F);  // the guest
    ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60));
    if (Top() == PanelType::FirstControlSettings) Press(KeyCode::R);
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  }

  static std::vector<service_peer::RecordedRequest> PagesAsked(std::string_view path) {
    std::vector<service_peer::RecordedRequest> found;
    for (const auto& request : Peer().Requests())
      if (request.path == path) found.push_back(request);
    return found;
  }
};

TEST_F(HostConsent, TheHostsQuestionIsTheOnlyAgreement) {
  bool policyShown = false;
  const auto watching = [&policyShown](const std::function<bool()>& until) {
    return [&policyShown, until] {
      policyShown |= Top() == PanelType::Policy;
      return until();
    };
  };
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor(watching([] { return HostScreen::AnyOpen(); })));
  // Past the logos, to where the game would ask its own.
  WaitFor(watching([] { return false; }), 8);
  EXPECT_FALSE(policyShown) << "a second agreement after the host's";
  EXPECT_FALSE(Game::HasAgreedPolicy());

  Press(KeyCode::Return);  // agree, where the focus starts
  ASSERT_TRUE(WaitFor(watching([] { return Top() == PanelType::Account; })));
  EXPECT_FALSE(policyShown);
  EXPECT_FALSE(HostScreen::AnyOpen());
  EXPECT_TRUE(Game::HasAgreedPolicy()) << "the host's consent counts for the game's agreement";
  const auto requests = Peer().Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(EachNamesTheDevice());
}

// The notices never open before the question of the agreements, nor over it: they wait for its answer.
TEST_F(HostConsent, TheNoticesWaitForTheAnswer) {
  Peer().Seed("announcement", R"([{"id": "0a1b2c3d-0000-4000-8000-0000000000ae", "announcementKind": 1,
                                   "availableSince": "2020-01-01T00:00:00Z", "minimumGameVersion": "1.0.0",
                                   "announcementMultiLangKind": 0,
                                   "title": "The keep reopens", "payload": "Lamps are lit again."}])");
  bool noticesEarly = false;
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([&] {
    noticesEarly |= Top() == PanelType::ServicePages;
    return HostScreen::AnyOpen();
  }));
  WaitFor([&] { return (noticesEarly |= Top() == PanelType::ServicePages); }, 8);
  EXPECT_FALSE(noticesEarly);
  Press(KeyCode::Return);  // agree
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::ServicePages; }));
  EXPECT_FALSE(HostScreen::AnyOpen());
}

// The notices wait while the privacy window is shown, and no longer once it is answered and hidden.
TEST_F(HostConsent, TheNoticesWaitOnlyWhileThePrivacyWindowIsShown) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }));
  Press(KeyCode::Return);  // agree
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  const QVSDKPlatform& bridge = Deref(Game::QVPlatform());
  EXPECT_TRUE(bridge.MayShowAnnouncementsNow());
  sdk::PrivacyPopWindow& window = Deref(sdk::PrivacyPopWindow::Instance());
  window.Show(nullptr, 0, {});
  Step(2);
  EXPECT_FALSE(bridge.MayShowAnnouncementsNow());
  window.OnCancel();
  Step(2);
  ASSERT_TRUE(sdk::PrivacyPopWindow::Exists()) << "kept, hidden, for the next question";
  EXPECT_TRUE(bridge.MayShowAnnouncementsNow());
}

// The title's Agreements lists them; the review that a row opens takes the focus, and gives it back to that
// row when it closes, so that the keys and the pad go on from where they were.
TEST_F(HostConsent, TheAgreementListHasItsFocusBackAfterTheReview) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }));
  AgreeAndReachTheTitle();
  if (HasFatalFailure()) return;
  Game::QVPlatform()->OpenPrivacyPage();
  ASSERT_TRUE(WaitFor([] { return sdk::PrivacySumWindow::Showing(); }));
  sdk::PrivacySumWindow& list = *sdk::PrivacySumWindow::Instance();
  ASSERT_FALSE(list.rows.empty());
  ASSERT_TRUE(list.rows.front()->IsSelected());
  Press(KeyCode::Return);  // the agreed row opens its review
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }));
  Press(KeyCode::Return);  // and closes it
  ASSERT_TRUE(WaitFor([] { return !HostScreen::AnyOpen(); }));
  Step(2);
  EXPECT_TRUE(list.rows.front()->IsSelected()) << "the row that opened the review has the focus again";
}

// The agreements' pages in a real web view, from the host's question at the first start and again from the
// title's Agreements, in English and in Chinese: each comes from the peer, and Esc leaves the page alone
// while the question stays. Without a display these are skipped.
class DisplayedAgreementPages : public engine::OnDisplay<HostConsent> {
 protected:
  void TearDown() override {
    SetHostLanguage("en");
    HostConsent::TearDown();
  }
  static bool PageShows() { return sdk::WebViewClient::AnyShowing(); }

  // Opens the link at `index` of the host's question and closes its page again by Esc.
  static void ReadAgreement(int index, std::string_view path, std::string_view query) {
    SCOPED_TRACE(path);
    const size_t before = PagesAsked(path).size();
    Press(KeyCode::UpArrow);
    for (int i = 0; i < index; ++i) Press(KeyCode::RightArrow);
    Press(KeyCode::Return);
    ASSERT_TRUE(WaitFor([&] { return PagesAsked(path).size() > before; }, 60)) << "the page reached the peer";
    EXPECT_EQ(PagesAsked(path).back().query, query);
    EXPECT_TRUE(PageShows());
    Step(10);
    EXPECT_TRUE(Scenes::Find("WebPageDim")) << "the game is darkened under the page";
    Press(KeyCode::Escape);
    ASSERT_TRUE(WaitFor([] { return !PageShows(); }));
    Step(10);
    EXPECT_FALSE(Scenes::Find("WebPageDim"));
    EXPECT_TRUE(HostScreen::AnyOpen()) << "the question is still there to answer";
    EXPECT_FALSE(Application::HasQuit());
    Press(KeyCode::DownArrow);
  }
};

TEST_F(DisplayedAgreementPages, EachAgreementOpensFromThePeerAtTheQuestionAndFromTheTitle) {
  SetHostLanguage("en");
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }));
  ReadAgreement(0, "/pages/terms", "");
  ReadAgreement(1, "/pages/privacy", "");
  AgreeAndReachTheTitle();
  if (HasFatalFailure()) return;

  // The title's Agreements lists the host's agreements, whose row asks the host to show them again, all in
  // the language the game was switched to after they were first read.
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  Step(2);
  EXPECT_EQ(HostLanguage(), "sc") << "the host speaks the game's language";
  Game::QVPlatform()->OpenPrivacyPage();
  ASSERT_TRUE(WaitFor([] { return sdk::PrivacySumWindow::Exists(); }));
  Step(10);
  const sdk::PrivacySumWindow& list = Deref(sdk::PrivacySumWindow::Instance());
  EXPECT_EQ(Deref(list.m_title.Get()).Text(), "隐私协议");
  EXPECT_THAT(Deref(list.m_itemText.Get()).Text(), testing::HasSubstr("用户协议"));
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return HostScreen::AnyOpen(); }));
  ReadAgreement(0, "/pages/terms", "lang=sc");
  ReadAgreement(1, "/pages/privacy", "lang=sc");
  // Reviewed, not asked: Esc closes it and the consent stands.
  Press(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return !HostScreen::AnyOpen(); }));
  Step(30);
  EXPECT_FALSE(Application::HasQuit());
  EXPECT_EQ(Top(), PanelType::Start);
  MultiLanguage::Instance()->SetLanguage(Language::En());
}

class ChannelBuild : public OnlineStartup {
 protected:
  std::string_view BuildConfig() const override {
    return R"({"accountAgentConfigs": [{"engineAgent": "ShangYouAccountAgent", "universalType": "Google",
                                        "androidAgentInfo": {"androidAgent": "GoogleAccount"}}]})";
  }
};

// The host answers the hub's start a frame or two after the game makes it, after the services first ask: that
// check finds the hub not ready, and the next one, half a second later, finds it ready.
TEST_F(ChannelBuild, TheServicesAskTheHubAgainUntilItIsReady) {
  ExpectError("agentHub not ready... False");
  std::vector<std::string> checks;
  const ListenerId listening = OnLog().Subscribe([&checks](LogLevel, std::string_view message) {
    if (message.find("Called and retrying") != message.npos ||
        message.find("agentHub not ready") != message.npos)
      checks.emplace_back(message);
  });
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; })) << "the account panel waits for a sign-in";
  OnLog().Unsubscribe(listening);
  // A frame slower than the half second between two checks (a loaded machine, the sanitizers) asks once
  // more before the host's answer: each asking that finds the hub not ready says so.
  ASSERT_GE(checks.size(), 3u);
  EXPECT_EQ(checks.back(), "Called and retrying... True");
  checks.pop_back();
  for (size_t i = 0; i < checks.size(); ++i)
    EXPECT_EQ(checks[i], i % 2 == 0 ? "Called and retrying... False" : "agentHub not ready... False") << i;
  EXPECT_EQ(checks.size() % 2, 0u);
}

class ForcedUpdate : public OnlineStartup {};

TEST_F(ForcedUpdate, AnOutdatedBuildShowsItsDialogAndEndsWithStatusTwo) {
  Peer().Seed(
      "configurations",
      R"({"gameVersion": "", "configurations": "{\"Dynamic\": {\"forceUpdateVersion\": \"99.0.0\"}}"})");
  Scenes::Load("menu");
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() || Application::HasQuit(); }));
  ASSERT_FALSE(Application::HasQuit()) << "the dialog comes first";
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("new version"));
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }));
  EXPECT_EQ(Application::ExitStatus(), Application::kExitStartFailed);
  EXPECT_EQ(PlaceOf(Paths(), "/Announcement/Announcements"), -1) << "nothing after the check";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class DeviceBindingOnline : public OnlineStartup {
 protected:
  static std::string DeviceOfThisGame() {
    for (const auto& request : Peer().Requests()) {
      if (request.path == "/GameSave/TryAutoBindDevice") return request.Header("x-unique-id").value_or("");
    }
    return {};
  }

  // Gives the account of this device three other devices, bound that many days ago.
  static void BindOtherDevices(const std::string& device, std::initializer_list<double> daysAgo) {
    service_peer::Store& store = Peer().State();
    for (auto [user, text] : store.Records("game_player")) {
      nlohmann::ordered_json player = nlohmann::ordered_json::parse(text);
      bool mine = false;
      for (const auto& binding : player["devices"]) mine = mine || binding["deviceId"] == device;
      if (!mine) continue;
      const int64_t now = Clock::UtcNow().UnixSeconds() * 1000;
      player["devices"] = nlohmann::ordered_json::array();
      int index = 0;
      for (const double days : daysAgo) {
        const int64_t at = now - static_cast<int64_t>(days * 86400 * 1000);
        player["devices"].push_back({{"deviceId", "other-" + std::to_string(index)},
                                     {"deviceName", "Other " + std::to_string(index++)},
                                     {"createdAtMs", at},
                                     {"updatedAtMs", now}});
      }
      store.PutRecord("game_player", user, player.dump());
      return;
    }
    ADD_FAILURE() << "no account holds this device";
  }

  static std::vector<std::string> BoundDevices() {
    std::vector<std::string> ids;
    for (const auto& [user, text] : Peer().State().Records("game_player")) {
      const nlohmann::ordered_json player = nlohmann::ordered_json::parse(text);
      for (const auto& binding : player["devices"]) ids.push_back(binding["deviceId"].get<std::string>());
    }
    return ids;
  }

  static bool AtTheTitle() { return Top() == PanelType::Start || Top() == PanelType::FirstControlSettings; }
};

TEST_F(DeviceBindingOnline, PastTheLimitThePanelReplacesABindingOldEnough) {
  // The peer keeps the game's clock, which tests set.
  Peer().SetClock(std::chrono::system_clock::time_point(std::chrono::seconds(Clock::UtcNow().UnixSeconds())));
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor(AtTheTitle)) << "a device within the limit is bound without a question";
  const std::string device = DeviceOfThisGame();
  ASSERT_FALSE(device.empty());
  BindOtherDevices(device, {10, 1, 2});

  Peer().ClearRequests();
  Game::QVPlatform()->Logout();
  // The menu reloads and asks for a sign-in again; the same guest's account is full now.
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::BindDevice; })) << testing::PrintToString(Paths());
  auto& panel = Deref(UIController::Instance()->GetOpeningPanel<PanelBindDevice>(PanelType::BindDevice));
  ASSERT_EQ(panel.Elements().size(), 3u) << "no free place";
  EXPECT_TRUE(panel.Elements()[0].available) << "bound 10 days ago";
  EXPECT_FALSE(panel.Elements()[1].available);
  EXPECT_FALSE(panel.Elements()[2].available);
  panel.Choose(0);
  Step(30);
  Press(KeyCode::Return);  // yes, replace it
  ASSERT_TRUE(WaitFor(AtTheTitle)) << testing::PrintToString(Paths());
  EXPECT_THAT(BoundDevices(), testing::ElementsAre(device, "other-1", "other-2"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class LateStartup : public DeviceBindingOnline {};

// Signed out by the status sync: the start-up goes no further on the unloaded account, and the menu asks for
// a sign-in again.
TEST_F(LateStartup, TooManyDevicesAtTheStatusSyncSignsOutAndStartsAgain) {
  Peer().QueueFault(
      "/GameSave/FetchPlayerStatusV2",
      {.status = 400, .body = R"({"error": 24001, "msg": "the account has reached its limit of devices"})"});
  ExpectError("Sycn Player Status Error: GameLogin_DevicesLimited");
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() != nullptr; }));
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("signed out"));
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; })) << "the sign-in again";
  EXPECT_FALSE(Game::HaveInited());
  EXPECT_FALSE(Game::QVPlatform()->HaveLogin);
  EXPECT_FALSE(Game::QVPlatform()->mails) << "the account's mails went with it";
}

// The menu's start-up again while the accounts still hold the session, as at the next start of the game:
// the last sign-in type signs the same guest in with no input.
TEST_F(LateStartup, TheLastSignInTypeSignsInByItselfNextTime) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor(AtTheTitle));
  EXPECT_EQ(Preferences::GetInt(PanelAccount::KeyLastLoginType), PanelAccount::kLoginTypeGuest);
  const uint64_t account = Game::Account().user.id;

  Game::QVPlatform()->OnLogout(false);  // the game's side only: the session stays
  ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); }));
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited() && AtTheTitle(); })) << "no input was given";
  EXPECT_EQ(Game::Account().user.id, account);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// With an automatic sign-in the account panel opens no news, so the title opens them, once a start: coming
// back to the title does not open them again.
TEST_F(LateStartup, AfterAnAutomaticSignInTheTitleOpensTheNewsOnce) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor(AtTheTitle));
  if (Top() == PanelType::FirstControlSettings) Press(KeyCode::R);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  Step(60);
  EXPECT_EQ(Top(), PanelType::Start) << "no news yet";
  Peer().Seed("announcement", R"([{"id": "0a1b2c3d-0000-4000-8000-0000000000ab", "announcementKind": 1,
                                   "availableSince": "2020-01-01T00:00:00Z", "minimumGameVersion": "1.0.0",
                                   "announcementMultiLangKind": 0,
                                   "title": "The keep reopens", "payload": "Lamps are lit again."}])");
  Game::QVPlatform()->OnLogout(false);  // the next start: the session stays and signs in by itself
  ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); }));
  // A whole start: a loaded machine stretches it many times over.
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited() && Top() == PanelType::ServicePages; }, 120))
      << "the news open over the title";
  EXPECT_TRUE(Game::QVPlatform()->haveAutoShowedNotices);
  Press(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  UIController::Instance()->OpenPanel(PanelType::Options);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Options; }));
  Press(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Start; }));
  Step(120);
  EXPECT_EQ(Top(), PanelType::Start) << "once only";

  // A newer notice, still unread, at a later start of the same process: the title has opened the news once.
  Peer().Seed("announcement", R"([{"id": "0a1b2c3d-0000-4000-8000-0000000000ae", "announcementKind": 1,
                                   "availableSince": "2020-02-01T00:00:00Z", "minimumGameVersion": "1.0.0",
                                   "announcementMultiLangKind": 0,
                                   "title": "Winter fair", "payload": "Stalls in the lower hall."}])");
  Game::QVPlatform()->OnLogout(false);
  ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); }));
  ASSERT_TRUE(
      WaitFor([] { return Game::HaveInited() && (AtTheTitle() || Top() == PanelType::ServicePages); }, 60));
  ASSERT_TRUE(std::ranges::any_of(*Game::QVPlatform()->GetAnnouncements(), [](const AnnouncementInfo& each) {
    return each.guid == "0a1b2c3d-0000-4000-8000-0000000000ae";
  })) << "the newer notice is loaded";
  Step(120);
  EXPECT_EQ(Top(), PanelType::Start) << "not a second time in this process";
}

// Back at the menu from a run, the settings check asks again whether to try once more when the service fails;
// giving up there ends the game as a failed start.
TEST_F(LateStartup, ADeclinedRetryOfTheSettingsOnTheWayBackToTheMenuEndsTheGame) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor(AtTheTitle));
  ExpectError("");
  Peer().QueueFault("/Configurator/Configurations",
                    {.status = 500, .body = R"({"error": 100, "msg": "broken"})", .times = 1000});
  Game::QVPlatform()->lastCheckRemoteConfigTime = -9999;  // the check is due again
  Scenes::Load("menu");
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() || Application::HasQuit(); }, 40));
  ASSERT_FALSE(Application::HasQuit()) << "the player is asked first";
  Press(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return Application::HasQuit(); }, 10)) << "giving up ends the game";
  EXPECT_EQ(Application::ExitStatus(), Application::kExitStartFailed);
}

// Whether the sign-in shows its entry to the news.
bool NewsOffered() {
  const UIController* ui = UIController::Instance();
  const auto* panel = ui ? ui->GetOpeningPanel<PanelAccount>(PanelType::Account) : nullptr;
  if (!panel) return false;
  return std::ranges::any_of(panel->noticeButtons, [](const Ref<MenuNoticeElement>& notice) {
    return notice && notice->target == MenuTarget::Announcements && notice->Object().IsActive();
  });
}

// The sign-in offers the news whether or not the service has any: with none, their page says so.
TEST_F(LateStartup, TheSignInOffersTheNewsEvenWhenThereAreNone) {
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Step(10);
  EXPECT_TRUE(NewsOffered()) << "the service has none";
  EXPECT_FALSE(Game::QVPlatform()->haveAutoShowedNotices) << "none to open by themselves";
}

// At a first start with news, the news open over the sign-in once, and closing them leaves the sign-in.
TEST_F(LateStartup, TheNewsOpenOnceBeforeTheFirstSignIn) {
  Peer().Seed("announcement", R"([{"id": "0a1b2c3d-0000-4000-8000-0000000000aa", "announcementKind": 1,
                                   "availableSince": "2020-01-01T00:00:00Z", "minimumGameVersion": "1.0.0",
                                   "announcementMultiLangKind": 0,
                                   "title": "The keep reopens", "payload": "Lamps are lit again."}])");
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::ServicePages; })) << "the news open by themselves";
  EXPECT_TRUE(Game::QVPlatform()->haveAutoShowedNotices);
  Press(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  const auto& panel = Deref(UIController::Instance()->GetOpeningPanel<PanelAccount>(PanelType::Account));
  EXPECT_TRUE(panel.loginMultiButtonsRoot->ActiveSelf());
  EXPECT_TRUE(NewsOffered());
  Step(120);
  EXPECT_EQ(Top(), PanelType::Account) << "once only";
}

// A notice that the service keeps under a number for its id is no announcement: the notices' reply cannot be
// read, and the start asks whether to try again, as for any failed fetch of them.
TEST_F(LateStartup, ANoticeWithANumberForItsIdMakesTheNoticesUnreadable) {
  Peer().Seed("announcement",
              R"([{"id": 40401, "announcementKind": 1, "availableSince": "2020-01-01T00:00:00Z",
                                   "minimumGameVersion": "1.0.0", "announcementMultiLangKind": 0,
                                   "title": "The keep reopens", "payload": "Lamps are lit again."}])");
  ExpectError("拉取公告失败");
  Scenes::Load("menu");
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() != nullptr; }, 40)) << "the retry question";
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("Error code: 80"));
  EXPECT_TRUE(Game::QVPlatform()->GetAnnouncements()->empty());
  EXPECT_NE(Top(), PanelType::ServicePages);
}

// The sign-in opens the notices whenever it shows with some loaded and no session to sign in by itself; the
// title opens them only when they have not opened by themselves in this process. Read before the sign-in,
// with no account's save loaded, a notice is marked for nobody: it stays unread for the account that signs
// in.
TEST_F(LateStartup, TheSignInOpensTheNoticesEachTimeAndTheTitleOnceAProcess) {
  const auto seed = [](std::string_view id, std::string_view since, std::string_view title) {
    Peer().Seed("announcement", fmt::format(R"([{{"id": "{}", "announcementKind": 1, "availableSince": "{}",
                                                  "minimumGameVersion": "1.0.0", "announcementMultiLangKind": 0,
                                                  "title": "{}", "payload": "Lamps are lit again."}}])",
                                            id, since, title));
  };
  const auto noticesStayShut = [](PanelType where) {
    ASSERT_TRUE(WaitFor([where] { return Top() == where; }, 60));
    Step(120);
    EXPECT_EQ(Top(), where) << "no notices this time";
  };
  const auto noticesOpenOverTheSignIn = [] {
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::ServicePages; }, 60))
        << "the news open by themselves";
    Press(KeyCode::Escape);
    ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
    Press(KeyCode::F);
    ASSERT_TRUE(WaitFor([] { return Game::HaveInited() && AtTheTitle(); }, 60));
    if (Top() == PanelType::FirstControlSettings) Press(KeyCode::R);
  };
  const auto unread = [] { return Game::QVPlatform()->HaveUnreadAnnouncement(); };
  seed("0a1b2c3d-0000-4000-8000-0000000000ac", "2020-01-01T00:00:00Z", "The keep reopens");
  Scenes::Load("menu");
  noticesOpenOverTheSignIn();
  noticesStayShut(PanelType::Start);
  EXPECT_TRUE(unread()) << "read before the sign-in, and marked all the same";

  Game::QVPlatform()->OnLogout(false);  // a restart that signs in by itself
  ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); }));
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60));
  noticesStayShut(PanelType::Start);
  EXPECT_TRUE(unread()) << "marked read by the restart";

  seed("0a1b2c3d-0000-4000-8000-0000000000ad", "2020-02-01T00:00:00Z", "Winter fair");
  Game::Platform().Logout();
  noticesOpenOverTheSignIn();
  noticesStayShut(PanelType::Start);
  EXPECT_TRUE(unread()) << "the newest was read before the sign-in, and marked";

  Game::Platform().Logout();  // nothing new, all read: the sign-in opens them all the same
  noticesOpenOverTheSignIn();
  noticesStayShut(PanelType::Start);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An empty answer to the automatic binding refuses nothing: the device counts as bound and the start goes on,
// as does one whose answer is a plain null.
TEST_F(DeviceBindingOnline, AnEmptyAnswerCountsAsBound) {
  Peer().QueueFault("/GameSave/TryAutoBindDevice", {.status = 200, .body = ""});
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60)) << testing::PrintToString(Paths());
  EXPECT_TRUE(Game::QVPlatform()->HaveLogin);
  EXPECT_EQ(UIController::Instance()->GetOpeningPanel<PanelBindDevice>(PanelType::BindDevice), nullptr);

  // The next start signs in by itself and meets a null.
  Peer().QueueFault("/GameSave/TryAutoBindDevice", {.status = 200, .body = "null"});
  Game::QVPlatform()->OnLogout(false);
  ASSERT_TRUE(WaitFor([] { return !Game::HaveInited(); }));
  ASSERT_TRUE(WaitFor([] { return Game::HaveInited(); }, 60)) << testing::PrintToString(Paths());
  EXPECT_TRUE(Game::QVPlatform()->HaveLogin);
}

// A refusal that names no bound devices leaves nothing to choose from: no panel, the message, a sign-out.
TEST_F(DeviceBindingOnline, ARefusalWithoutTheDevicesSignsOutWithoutAPanel) {
  Peer().QueueFault("/GameSave/TryAutoBindDevice", {.status = 200, .body = R"({"success": false})"});
  ExpectError("without naming the bound ones");
  Scenes::Load("menu");
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account; }));
  Press(KeyCode::F);
  const auto dialog = [] {
    return UIController::Instance() ? UIController::Instance()->GetOpeningPanel<PanelConfirmCmdOnly>()
                                    : nullptr;
  };
  ASSERT_TRUE(WaitFor([&dialog] { return dialog() != nullptr; }));
  EXPECT_EQ(UIController::Instance()->GetOpeningPanel<PanelBindDevice>(PanelType::BindDevice), nullptr);
  EXPECT_THAT(dialog()->textRich->Text(), testing::HasSubstr("not bound"));
  EXPECT_TRUE(Game::QVPlatform()->HaveLogin) << "signed in while the binding is settled";
  Press(KeyCode::Return);
  ASSERT_TRUE(WaitFor([] { return Top() == PanelType::Account && !Game::QVPlatform()->HaveLogin; }));
  EXPECT_FALSE(Game::HaveInited());
}

}  // namespace
}  // namespace game
