// The kit's popups and spinner and the host stand-in's ad card and consent dialog, drawn offscreen at the
// screen shapes the game meets, in both languages, and worked by mouse, keyboard and pad. With
// DUSKMERE_SCREENS set to a folder, each picture is also saved there to be looked at.
#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_screens.h"
#include "engine/net/device.h"
#include "engine/platform/window.h"
#include "engine/reflect/json.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/ui_rect.h"
#include "sdk/kit/agents/ad_agents.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/kit/ui/screen_adapt.h"
#include "sdk/kit/util/throttle_utils.h"
#include "sdk/transport/privacy/privacy_windows.h"
#include "support/engine_test.h"
#include "support/screen_input.h"

namespace sdk {
namespace {

using engine::Vec2i;
using engine::screen::ClickAt;
using engine::screen::Key;
using engine::screen::Middle;
using engine::screen::Resize;
using engine::screen::Shot;

class SdkScreensTest : public engine::EngineTest {
 protected:
  // Pictures need real drawing, so headless is off, while offscreen spares the test a visible
  // window. Pads are allowed here too, while the application is still being configured.
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
    engine::screen::AllowPads();
  }
  // The engine goes first, while SDL is still up for it; SDL_Quit then shuts down the SDL
  // subsystems, so the next test starts from a fresh state.
  void TearDown() override {
    EngineTest::TearDown();
    SDL_Quit();
  }
};

// The name becomes part of the saved picture's name, so it has to differ between shapes.
struct Shape {
  std::string_view name;
  Vec2i size;
};
// The two landscape shapes stand first because other tests pick them by index; a shape put before
// them would change what those tests cover.
constexpr Shape kShapes[] = {{"16x9", {1280, 720}}, {"4x3", {1024, 768}}, {"portrait", {720, 1280}}};

TEST_F(SdkScreensTest, PopupsAndTheSpinnerAreDrawnAtEveryShapeInBothLanguages) {
  for (const Shape& shape : kShapes) {
    Resize(shape.size);
    for (const bool chinese : {false, true}) {
      const std::string tag = fmt::format("{}-{}", shape.name, chinese ? "sc" : "en");
      QVPopWindowView* one = CommonUIUtils::ShowWindowOneButton(
          chinese ? "配置错误" : "Configuration error",
          chinese ? "无法读取发行配置，游戏将退出。"
                  : "The distribution's configuration cannot be read. The game will close.",
          chinese ? "退出" : "Quit", nullptr);
      ASSERT_NE(one, nullptr);
      // The popup gets a few steps to be laid out before its buttons are measured and the picture
      // is taken.
      Step(3);
      // With a single button the cancel button is switched off and the confirm button moves to its
      // own place for that case.
      EXPECT_FALSE(one->m_cancelBtn->Object().ActiveSelf());
      EXPECT_FLOAT_EQ(engine::UIRect::Of(one->m_confirmBtn->Object()).AnchoredPosition().x,
                      QVPopWindowView::kSingleConfirmX);
      EXPECT_TRUE(Shot("popup-one-" + tag));
      // The popup was given no callback; confirming it must work all the same, and it is answered
      // before the next one opens.
      one->Confirm();
      QVPopWindowView* two = CommonUIUtils::ShowWindowTwoButton(
          chinese ? "网络错误" : "No connection",
          chinese ? "实名认证请求失败，是否重试？"
                  : "The identity check could not reach the service. Try again?",
          chinese ? "重试" : "Retry", chinese ? "取消" : "Cancel", nullptr, nullptr);
      Step(3);
      EXPECT_TRUE(two->m_cancelBtn->Object().ActiveSelf());
      EXPECT_TRUE(Shot("popup-two-" + tag));
      two->Cancel();
      Step(1);
    }
    LoadingManager::Show();
    // The spinner is drawn once for each shape, outside the language loop, as its pictures carry
    // no language in their names.
    Step(5);
    EXPECT_TRUE(Shot("spinner-" + std::string(shape.name)));
    LoadingManager::Hide();
    Step(1);
  }
  // 32767 is the largest signed 16-bit number, which puts the kit's canvas over canvases of a
  // lower order.
  EXPECT_EQ(CommonUIUtils::GetSDKCanvas()->sortingOrder, 32767);
}

// Every window that asks the player something hides what is under it: its box is opaque over a dark backdrop,
// so that neither the menu nor the notices show through its words.
TEST_F(SdkScreensTest, EveryQuestionWindowHidesWhatIsUnderIt) {
  // The box is the name of the child that holds the window's words; it differs between the
  // templates, while the backdrop has one name in all of them.
  struct Case {
    std::string_view templatePath, box;
  };
  for (const Case& each :
       {Case{"Prefabs/QV_PopWindow", "Window"}, Case{"Prefabs/HostConsentDialog", "Window"},
        Case{"Prefabs/PrivacySumWindow", "bg"}, Case{"Prefabs/PrivacyPopWindow", "Window"},
        Case{"Prefabs/AntiAddictionView", "Window"}, Case{"Prefabs/VerifyRealNameView", "Window"},
        Case{"Prefabs/VerifyRealNameViewVietnam", "Window"}, Case{"Prefabs/RealNameGuideView", "Window"},
        Case{"AccountSdkPrefabs/window_dialog", "DialogContent"}}) {
    const auto* prefab = engine::Assets::Load<engine::Template>(std::string(each.templatePath) + ".prefab");
    ASSERT_TRUE(prefab) << each.templatePath;
    // The template is instantiated directly under the kit's canvas, so no manager has to open the
    // window and the colours checked are those the window starts with.
    engine::SceneObject& window =
        engine::Instantiate(*prefab, {.parent = &CommonUIUtils::GetSDKCanvas()->GetTransform()});
    const engine::Transform* box = window.GetTransform().Find(each.box);
    const engine::Transform* backdrop = window.GetTransform().Find("Backdrop");
    // Both children have to be found before their images are read, since a renamed child would
    // otherwise be a null pointer in the lines below.
    ASSERT_TRUE(box && backdrop) << each.templatePath;
    // The box has to be fully opaque, whereas the backdrop may let up to a quarter of what lies
    // beneath show through.
    EXPECT_EQ(Deref(box->Object().GetComponent<engine::Image>()).color.a, 1) << each.templatePath;
    EXPECT_GE(Deref(backdrop->Object().GetComponent<engine::Image>()).color.a, 0.75f) << each.templatePath;
    engine::Destroy(&window);
    Step(1);
  }
}

// The consent's own error and retry texts, the longest the game shows in these popups, must fit them.
TEST_F(SdkScreensTest, TheConsentsErrorPopupsFitTheirTexts) {
  UseKitWindows();
  for (const Shape& shape : {kShapes[0], kShapes[1]}) {
    Resize(shape.size);
    for (const std::string_view language : {"en", "zh"}) {
      // Texts are fetched by number and language, so the loop can go through both languages
      // without changing the current one.
      const auto text = [&](int id) { return LocalizeManager::TextIn(id, language); };
      const std::string tag = fmt::format("{}-{}", shape.name, language);
      PrivacyViewManager::ShowErrorWindow(text(5), text(8), text(4), nullptr);
      Step(3);
      EXPECT_TRUE(Shot("consent-error-" + tag));
      // The view is looked up under the canvas, as the manager's call is not used for a result
      // here. Each popup is answered before the next opens, so the lookup can't meet an earlier
      // one still waiting.
      CommonUIUtils::GetSDKCanvas()->GetComponentInChildren<QVPopWindowView>()->Confirm();
      // The retry window gets its sentence finished: the digits are joined to the text here, so
      // that the picture shows its full length.
      PrivacyViewManager::ShowRetryWindow(text(5), text(15) + "15", text(6), nullptr, text(4), nullptr);
      Step(3);
      EXPECT_TRUE(Shot("consent-retry-" + tag));
      CommonUIUtils::GetSDKCanvas()->GetComponentInChildren<QVPopWindowView>()->Cancel();
      Step(1);
    }
  }
}

// The agreement list at both landscape shapes in both languages, walked by keys, pad and mouse.
TEST_F(SdkScreensTest, TheAgreementListIsDrawnAndWorkedByEveryDevice) {
  // The host is installed before an answer can be scripted on it, and the answer is in place
  // before the privacy manager is initialised and the list is opened.
  engine::Host::Install(std::make_unique<engine::DesktopHost>());
  auto config = std::make_shared<GameConfig>();
  config->Distro.AdditionalRules.emplace().ShowPrivacyPolicy = true;
  SdkConfigManager::SetGameConfig(config);
  AgentHub::CreateHubOnStart();
  engine::DesktopHost::Installed()->ScriptAnswer(
      "callGetProtocolsJson", [](const engine::HostCall&) -> std::optional<engine::HostValue> {
        return engine::HostValue(std::string(
            R"({"agreements":[{"name":"User Agreement","url":"https://a.example/u","isAuthorized":true},)"
            R"({"name":"Privacy Policy","url":"https://a.example/p","isAuthorized":true},)"
            R"({"name":"儿童个人信息保护规则 Children's Privacy Rules","url":"https://a.example/c"},)"
            R"({"name":"Third-party SDK list","url":"https://a.example/s"}]})"));
      });
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  const auto granted = manager.InitWithCommonHttpClient();
  Step(1);
  // One counter runs through the whole test, so each later check also shows that the earlier ways
  // of closing called back once and not twice.
  int closed = 0;
  for (const Shape& shape : {kShapes[0], kShapes[1]}) {
    Resize(shape.size);
    for (const std::string_view language : {"en", "zh"}) {
      // The language and the country are set together before the page opens, so that the list is
      // built for that locale.
      engine::DeviceFacts::SetLocale(std::string(language), language == "zh" ? "CN" : "US");
      manager.ShowPrivacyPage(5, [&] { ++closed; });
      Step(3);
      EXPECT_TRUE(Shot(fmt::format("agreements-{}-{}", shape.name, language)));
      PrivacySumWindow* window = PrivacySumWindow::Instance();
      // Four agreements go in, two of them authorised, and three rows come out. The size is
      // asserted because the second row is indexed below.
      ASSERT_EQ(window->rows.size(), 3u);
      // One press of Down reaches the second row, so the first is the selected one when the list
      // opens.
      Key(SDLK_DOWN);
      EXPECT_TRUE(window->rows[1]->IsSelected());
      Key(SDLK_ESCAPE);
      Step(2);
    }
  }
  // Two shapes times two languages make four pages, each closed with Esc.
  EXPECT_EQ(closed, 4);

  manager.ShowPrivacyPage(5, [&] { ++closed; });
  Step(3);
  ClickAt(Middle(*PrivacySumWindow::Instance()->m_close));
  Step(2);
  EXPECT_EQ(closed, 5);

  manager.ShowPrivacyPage(5, [&] { ++closed; });
  Step(3);
  {
    // The pad lives in a block of its own, so that it is gone again before the keyboard is used
    // below.
    engine::screen::VirtualPad pad;
    ASSERT_TRUE(pad) << pad.Error();
    pad.Press(SDL_CONTROLLER_BUTTON_B, 2);
    EXPECT_EQ(closed, 6);
  }

  // Here the list opens without a callback for its closing. Return then acts on the row selected
  // at opening, with no arrow pressed before.
  manager.ShowPrivacyPage(5, nullptr);
  Step(3);
  Key(SDLK_RETURN);  // The granted row asks the host for its consent window.
  EXPECT_EQ(engine::DesktopHost::Installed()->CallsTo("callShowPrivacy").size(), 1u);
}

// The game's own consent window, which nothing in the start-up opens: made hidden with the link colour, its
// links coloured and clicked, and its agree button granting.
TEST_F(SdkScreensTest, TheConsentWindowLinksItsAgreementsAndGrants) {
  Resize({1280, 720});
  engine::Host::Install(std::make_unique<engine::DesktopHost>());
  auto config = std::make_shared<GameConfig>();
  config->Distro.AdditionalRules.emplace().ShowPrivacyPolicy = true;
  SdkConfigManager::SetGameConfig(config);
  AgentHub::CreateHubOnStart();
  engine::DesktopHost::Installed()->ScriptAnswer(
      "callGetProtocolsJson", [](const engine::HostCall&) -> std::optional<engine::HostValue> {
        // The first address carries quotes inside its own value and the second does not, so the
        // test covers both forms in which an address may arrive.
        return engine::HostValue(std::string(
            R"({"agreements":[{"name":"User Agreement","url":"\"https://a.example/u\""},)"
            R"({"name":"Privacy Policy","url":"https://a.example/p"}],)"
            R"("modalConfig":{"title":"Before you play","text":"Please read the User Agreement and the )"
            R"(Privacy Policy before you play online.","agreeButton":"Agree","exitButton":"Refuse",)"
            R"("cancelButton":"Cancel","disagreeButton":"Reset"}})"));
      });
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  const auto granted = manager.InitWithCommonHttpClient();
  Step(1);
  manager.SetHyperLinkColor(1, 0.8f, 0.2f, 1);
  // Setting the colour is enough to make the window, so it exists before anything has shown it.
  ASSERT_TRUE(PrivacyPopWindow::Exists());
  PrivacyPopWindow& window = *PrivacyPopWindow::Instance();
  EXPECT_FALSE(window.Object().IsActive());
  window.Show(nullptr, 5, nullptr);
  Step(3);
  EXPECT_TRUE(Shot("consent-window-en"));
  EXPECT_EQ(window.m_title->Text(), "Before you play");
  // The agreements' names are found within the sentence and wrapped in links. An address is put
  // between quotes as it came, so the one that brought its own quotes shows them doubled.
  EXPECT_EQ(window.m_body->Text(),
            "Please read the <a href=\"\"https://a.example/u\"\">User Agreement</a> and the "
            "<a href=\"https://a.example/p\">Privacy Policy</a> before you play online.");
  // The configuration has a text for the reset button too, but the button stays off in this
  // window: having a text does not by itself show it.
  EXPECT_TRUE(window.m_agree->Object().ActiveSelf());
  EXPECT_FALSE(window.m_reset->Object().ActiveSelf());

  std::vector<std::string> links;
  window.m_body->onHrefClick().Subscribe(
      [&](const VelkaroHyperlinkText::HyperlinkInfo& link) { links.push_back(link.linkText); });
  auto& label = *window.m_body->Object().GetComponent<engine::Label>();
  const std::vector<engine::Rect> cells = label.CharacterCells();
  ASSERT_GT(cells.size(), 20u);
  // The first character of the second link, found by the link's own range, clicked on the screen.
  const int first = window.m_body->Links()[1].startIndex / 4;
  const engine::Vec2 local = cells[static_cast<size_t>(first)].Center();
  // Clicking needs a screen point, but the label converts only from screen to local here, so the
  // conversion is turned round. Three samples give the local origin and the local step for one
  // pixel along each axis; this holds as long as the conversion is linear apart from its offset.
  const engine::Vec2 origin = label.ScreenToLocal({0, 0});
  const engine::Vec2 x = label.ScreenToLocal({1, 0}) - origin, y = label.ScreenToLocal({0, 1}) - origin;
  const engine::Vec2 d = local - origin;
  // Cramer's rule solves d = sx * x + sy * y for the screen point. With x = (1.5, 0), y = (0, 1.5)
  // and d = (300, 150), det is 2.25 and the click lands at (450 / 2.25, 225 / 2.25) = (200, 100).
  // A det of zero would mean that the label is squashed flat and has no such point.
  const float det = x.x * y.y - x.y * y.x;
  ClickAt({(d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det});
  EXPECT_EQ(links, std::vector<std::string>{"Privacy Policy"});

  // The button is selected by hand, so Return is sure to reach it whatever was selected after the
  // click on the link.
  window.m_agree->Select();
  Key(SDLK_RETURN);
  Step(2);
  EXPECT_TRUE(manager.GetLocalGrantState());
  EXPECT_FALSE(PrivacyPopWindow::Exists());
}

TEST_F(SdkScreensTest, APopupAnswersTheMouseTheKeyboardAndAPad) {
  Resize({1280, 720});
  std::vector<std::string> heard;
  // The cancel callback is null, as this popup is answered by its confirm button.
  QVPopWindowView* view = CommonUIUtils::ShowWindowTwoButton(
      "Retry?", "", "Retry", "Cancel", [&] { heard.push_back("confirm by mouse"); }, nullptr);
  Step(3);
  ClickAt(Middle(*view->m_confirmBtn));
  Step(1);

  CommonUIUtils::ShowWindowTwoButton(
      "Retry?", "", "Retry", "Cancel", [&] { heard.push_back("confirm"); },
      [&] { heard.push_back("cancel by keys"); });
  Step(3);
  // One press of Right moves from confirm to cancel, so confirm has to be the button selected at
  // opening.
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);
  Step(1);

  CommonUIUtils::ShowWindowOneButton("Done", "", "OK", [&] { heard.push_back("confirm by pad"); });
  Step(3);
  // The pad is connected last, after the popup is up, so the mouse and keyboard parts run without
  // it, and a pad that arrives late still has to work.
  engine::screen::VirtualPad pad;
  ASSERT_TRUE(pad) << pad.Error();
  pad.Press(SDL_CONTROLLER_BUTTON_A, 2);
  // The exact list also shows that no popup answered twice and that the keyboard's answer did not
  // call confirm.
  EXPECT_THAT(heard, testing::ElementsAre("confirm by mouse", "cancel by keys", "confirm by pad"));
}

// The calls in the test below name the ad by its adName, "Revive", and not by its adId.
constexpr std::string_view kRewardedAd = R"({"adAgentConfigs": [{"engineAgent": "AndroidAdAgent",
    "androidAgentInfo": {"androidAgent": "XiaoMiAd"},
    "ads": [{"adType": "RewardVideo", "adName": "Revive", "adId": "unit-revive"}]}]})";

TEST_F(SdkScreensTest, TheAdCardCountsDownToItsRewardAndAnEarlyCloseGivesNone) {
  auto config = std::make_shared<GameConfig>();
  engine::FromJson(kRewardedAd, config->Distro.BuildConfig);
  SdkConfigManager::SetGameConfig(config);
  AgentHub::CreateHubOnStart();
  Step(2);
  BaseAdAgent& ad = *AgentHub::Instance().Ad();
  std::vector<std::string> heard;
  int now = 0;
  // The throttle reads the local counter through this lambda, so show decides how much time has
  // passed, not the real clock.
  ThrottleUtils::SetClock([&now] { return now; });
  const auto show = [&] {
    now += 2000;  // Past the load throttle's window, which the hub's fixed steps renew.
    Step(3);
    // The ad is loaded again for each showing and has to be ready at once, without a step in
    // between.
    ad.callLoadAd("Revive");
    ASSERT_TRUE(ad.callIsAdReady("Revive"));
    ad.callShowAd(
        "Revive", [&] { heard.push_back("reward"); }, [&] { heard.push_back("fail"); },
        [&] { heard.push_back("close"); });
    Step(3);
  };
  for (const Shape& shape : kShapes) {
    Resize(shape.size);
    for (const char* language : {"en", "sc"}) {
      engine::SetHostLanguage(language);
      show();
      EXPECT_TRUE(Shot(fmt::format("adcard-{}-{}", shape.name, language)));
      Key(SDLK_ESCAPE);  // Closed before the countdown ended.
      Step(3);
    }
  }
  // Three shapes in two languages make six cards, all closed early: neither a reward nor a failure
  // may be heard from them.
  EXPECT_THAT(heard, testing::Each("close"));
  heard.clear();

  engine::SetHostLanguage("en");
  Resize({1280, 720});
  show();
  // Half a second past the countdown leaves room for the steps' rounding, so the reward is surely
  // due when the card is closed.
  StepSeconds(engine::HostAdCard::kSeconds + 0.5f);
  EXPECT_TRUE(Shot("adcard-rewarded"));
  Key(SDLK_RETURN);
  Step(3);
  // The reward comes before the close, so a game that resumes on close already has it.
  EXPECT_THAT(heard, testing::ElementsAre("reward", "close"));
  // The clock has to be put back before the test returns, because the lambda refers to a local
  // variable that ends here.
  ThrottleUtils::SetClock(nullptr);
}

TEST_F(SdkScreensTest, TheConsentDialogsRefusalReachesTheHub) {
  Resize({1280, 720});
  engine::Host::Install(
      std::make_unique<engine::DesktopHost>(engine::DesktopHostSettings{.privacySwitch = true}));
  SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
  AgentHub::CreateHubOnStart();
  std::vector<std::string> refused;
  // The listener subscribes before the first steps, so a refusal during the start-up would be
  // heard too.
  AgentHub::Instance().Callback().onDisAgreePrivacy.Subscribe(
      [&](const std::string&) { refused.push_back("no"); });
  Step(4);
  EXPECT_TRUE(Shot("consent-en"));
  Key(SDLK_RETURN);  // Agreed.
  Step(3);
  engine::SetHostLanguage("sc");
  AgentHub::Instance().callShowPrivacy();
  Step(4);
  EXPECT_TRUE(Shot("consent-sc"));
  EXPECT_TRUE(refused.empty());
  // Agree is selected at opening, as the lone Return above shows, so one press of Right reaches
  // the refusal.
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);
  Step(3);
  EXPECT_THAT(refused, testing::ElementsAre("no"));
  engine::SetHostLanguage("en");
}

// The dialog links the agreements that the host holds, in its language: the arrows reach the links, Enter
// opens one's page where the services show pages, and Esc or the pad's back button then closes that page and
// leaves the question as it was; nothing of that answers it.
TEST_F(SdkScreensTest, TheConsentDialogLinksItsAgreementsAndAPageClosesAlone) {
  Resize({1280, 720});
  const engine::Path folder = engine::Application::Config().dataDir / "agreements";
  std::filesystem::create_directories(folder);
  // The privacy address is stored with quotes inside its value, while the terms address is plain,
  // so that both can be compared with what the viewer is asked to open.
  const auto agreements = [](std::string_view terms, std::string_view privacy, std::string_view query) {
    return fmt::format(R"({{"id": "a-1", "agreements": [
        {{"name": "{}", "url": "https://localhost/terms{}", "isAuthorized": true}},
        {{"name": "{}", "url": "\"https://localhost/privacy{}\"", "isAuthorized": true}}]}})",
                       terms, query, privacy, query);
  };
  // The writer returns an error, so a false result means that the file was written.
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "protocols.json", agreements("Terms", "Privacy", "")));
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "protocols_sc.json",
                                           agreements("用户协议", "隐私政策", "?lang=sc")));
  std::vector<std::string> opened;
  bool showing = false;
  int closed = 0;
  // This viewer stands in for a browser: it records addresses and shares one flag between its
  // three functions. The assignment in open sets the flag and returns true as well, which reports
  // the page as shown.
  engine::HostPageViewer() = {.open =
                                  [&](const std::string& url) {
                                    opened.push_back(url);
                                    return showing = true;
                                  },
                              .showing = [&] { return showing; },
                              .close =
                                  [&] {
                                    ++closed;
                                    showing = false;
                                  }};
  // The settings name just the plain file; the Chinese one is found beside it through its "_sc"
  // ending.
  engine::Host::Install(std::make_unique<engine::DesktopHost>(
      engine::DesktopHostSettings{.protocolsFile = folder / "protocols.json", .privacySwitch = true}));
  SdkConfigManager::SetGameConfig(std::make_shared<GameConfig>());
  AgentHub::CreateHubOnStart();
  std::vector<std::string> refused;
  AgentHub::Instance().Callback().onDisAgreePrivacy.Subscribe(
      [&](const std::string&) { refused.push_back("no"); });
  Step(4);
  EXPECT_TRUE(Shot("consent-links-en"));
  // Up leaves the buttons for the row of links and lands on the first one.
  Key(SDLK_UP);
  Key(SDLK_RETURN);
  EXPECT_THAT(opened, testing::ElementsAre("https://localhost/terms"));
  // Return goes to the dialog again while the page is showing, and must not open a second page.
  Key(SDLK_RETURN);
  EXPECT_EQ(opened.size(), 1u) << "one page at a time";
  Key(SDLK_ESCAPE);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(engine::HostScreen::AnyOpen()) << "Esc left the page, not the question";
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);
  EXPECT_THAT(opened.back(), "https://localhost/privacy") << "without the quotes it was stored with";
  Key(SDLK_ESCAPE);
  // Down goes back from the links to the buttons and lands on agree, even from the second link.
  Key(SDLK_DOWN);
  Key(SDLK_RETURN);  // Agreed.
  Step(3);
  EXPECT_FALSE(engine::HostScreen::AnyOpen());
  EXPECT_TRUE(refused.empty());

  // Asked again in Chinese, it links the Chinese pages.
  engine::SetHostLanguage("sc");
  AgentHub::Instance().callShowPrivacy();
  Step(4);
  EXPECT_TRUE(Shot("consent-links-sc"));
  Key(SDLK_UP);
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);
  // The query was written only to the Chinese file, so it shows which file the link came from.
  EXPECT_EQ(opened.back(), "https://localhost/privacy?lang=sc");
  Key(SDLK_ESCAPE);
  Key(SDLK_DOWN);
  // From agree, where Down has landed, Right goes on to the refusal.
  Key(SDLK_RIGHT);
  Key(SDLK_RETURN);  // Declined.
  Step(3);
  EXPECT_THAT(refused, testing::ElementsAre("no"));
  engine::SetHostLanguage("en");
  // The viewer is shared beyond this test and its functions refer to local variables, so it has to
  // be emptied before they end.
  engine::HostPageViewer() = {};
}

TEST_F(SdkScreensTest, AdaptersOfEveryScenePickTheirOrientationAndFollowTurns) {
  Resize({1280, 720});
  engine::SceneObject& object = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "TransformAdapt",
      "LandscapeConfig": {"localScale": [1, 1, 1]}, "PortraitConfig": {"localScale": [2, 2, 1]}}]})");
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1);
  Resize({720, 1280});
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 2);
  Resize({1080, 1080});  // A square is portrait.
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 2);
  Resize({1280, 720});
  EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1);
  // After three turns the manager still holds one adapter: a turn must not register it again.
  EXPECT_EQ(AdaptManager::Instance().adaptBases.size(), 1u);

  // One made while the screen stands applies the portrait configuration at once.
  Resize({720, 1280});
  // No step follows the spawn, so the scale is applied during the spawn itself. It is 3 rather
  // than the first object's 2, which shows that the new object follows its own configuration.
  engine::SceneObject& later = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "TransformAdapt",
      "LandscapeConfig": {"localScale": [1, 1, 1]}, "PortraitConfig": {"localScale": [3, 3, 1]}}]})");
  EXPECT_FLOAT_EQ(later.GetTransform().LocalScale().x, 3);
}

}  // namespace
}  // namespace sdk
