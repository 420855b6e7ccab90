#include "sdk/transport/webview/web_view_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "engine/core/crypto.h"
#include "engine/platform/window.h"
#include "engine/web/web_view.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/log_utils.h"
#include "support/engine_test.h"
#include "support/on_display.h"
#include "support/service_peer.h"

namespace sdk {
namespace {

using Result = WebViewClient::JSEvaluateResult;

// The settings that the service core gives the one client.
WebviewSetting ServiceSetting() {
  WebviewSetting setting;
  setting.UserAgent = std::string(WebViewClient::kServiceUserAgent);
  return setting;
}

class HeadlessWebViewClientTest : public engine::EngineTest {};

TEST_F(HeadlessWebViewClientTest, WithoutAViewEveryCallTakesTheClosedPagePath) {
  WebViewClient client(ServiceSetting());
  ASSERT_EQ(client.GetPluginWebView(), nullptr);
  int asked = 0;
  client.AddOnWebviewShouldClose([&](WebViewClient& self) {
    EXPECT_FALSE(self.IsShowing());
    ++asked;
    return false;  // the answer cannot keep a page that never opened
  });

  client.Show();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(client.IsShowing());
  client.ShowOrCreateWebview("https://duskmere.test/agreement", OverrideWebviewSetting{});
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(client.IsShowing());

  EXPECT_FALSE(client.Hide());
  std::optional<Result> evaluated;
  client.EvaluateJavaScript("1 + 1", [&](WebViewClient&, Result result) { evaluated = result; });
  ASSERT_TRUE(evaluated);
  EXPECT_FALSE(evaluated->IsOk);
  EXPECT_NE(evaluated->ResultCode, "0");
  client.EvaluateJavaScript("1 + 1");  // without a handler nothing happens
  client.SetPauseUpdateFrame(true);
  EXPECT_FALSE(client.FrameUpdatesPaused());
  client.UpdateFrame();

  // Closing with no page showing asks nobody.
  client.Close();
  EXPECT_EQ(asked, 2);
}

TEST_F(HeadlessWebViewClientTest, AnEmptyAddressOpensNothingAndTheNextOpenStillWorks) {
  WebViewClient client(ServiceSetting());
  int asked = 0;
  client.AddOnWebviewShouldClose([&](WebViewClient&) { return ++asked, true; });
  ExpectError("The url you want open with webview IsNullOrEmpty");
  client.ShowOrCreateWebview("");
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(client.IsShowing());
  client.ShowOrCreateWebview("https://duskmere.test/agreement");
  EXPECT_EQ(asked, 1);
  ExpectError("The htmlString you want open with webview IsNullOrEmpty");
  client.LoadHTMLString("", "https://duskmere.test/");
}

TEST_F(HeadlessWebViewClientTest, ShouldCloseHandlersAreAddedAndRemovedFromAnyThread) {
  WebViewClient client(ServiceSetting());
  std::atomic<int> asked = 0;
  std::vector<std::thread> threads;
  std::vector<WebViewClient::ShouldCloseHandle> kept(8);
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 50; ++round) {
        auto handle = client.AddOnWebviewShouldClose([&](WebViewClient&) { return ++asked, true; });
        if (round == 49) {
          kept[i] = handle;
        } else {
          client.RemoveOnWebviewShouldClose(handle);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  client.Show();
  EXPECT_EQ(asked, 8);
  for (const auto& handle : kept) client.RemoveOnWebviewShouldClose(handle);
  client.Show();
  EXPECT_EQ(asked, 8);
}

TEST(WebViewClientTest, ReadsTheBrowserVersionFromAUserAgent) {
  const std::string agent =
      "Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.144 Mobile";
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA(agent), 120);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA(agent), "120.0.6099.144");
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Mozilla/5.0 AppleWebKit/605.1.15 Safari/605.1.15"), 0);
  EXPECT_EQ(WebViewClient::GetChromeVersionByUA("Chrome/120.0"), "");
  EXPECT_EQ(WebViewClient::GetChromeBigVersionByUA("Chrome/99999999999999"), 0);
}

// The view's lines follow the kit's switch of its module, whichever side turns it.
TEST(WebViewClientTest, ItsLogLinesFollowTheModulesSwitch) {
  std::vector<std::string> lines;
  const auto listener = engine::OnLog().Subscribe([&lines](engine::LogLevel, std::string_view message) {
    if (message.find(WebViewClient::kLogModule) != std::string_view::npos) lines.emplace_back(message);
  });
  const auto logged = [&lines] {
    lines.clear();
    WebViewClient::SetGameOrientationAndSize(GameOrientation::LandscapeAuto, 1280, 720);
    return !lines.empty();
  };
  EXPECT_TRUE(logged());
  WebViewClient::SetWebviewLogState(false, 3);
  EXPECT_FALSE(logged());
  WebViewClient::SetWebviewLogState(true, 3);
  EXPECT_TRUE(logged());
  LogUtils::SetLogEnbale(std::string(WebViewClient::kLogModule), false);
  EXPECT_FALSE(logged());
  LogUtils::SetLogEnbale(std::string(WebViewClient::kLogModule), true);
  engine::OnLog().Unsubscribe(listener);
}

// Real pages of the service peer in a real window; without a display these are skipped.
class DisplayedWebViewClientTest : public engine::OnDisplay<engine::EngineTest> {
 protected:
  void SetUp() override {
    OnDisplay::SetUp();
    if (IsSkipped()) return;
    service_peer::Options options;
    options.extraMakerHosts = {"localhost"};
    peer.emplace(std::filesystem::path{}, options);
    engine::WebView::TrustAuthorityForHosts((*peer)->CaFile(), {"localhost"});
  }
  void TearDown() override {
    EngineTest::TearDown();
    peer.reset();
  }
  std::string PageUrl() {
    return "https://localhost:" + std::to_string((*peer)->Port()) + "/pages/webview-test";
  }
  std::optional<service_peer::ScopedPeer> peer;
};

TEST_F(DisplayedWebViewClientTest, APeerPageOpensTalksAnswersAndClosesAfterTheShouldCloseHandlers) {
  WebViewClient client(ServiceSetting());
  ASSERT_NE(client.GetPluginWebView(), nullptr);
  std::vector<std::string> events;
  std::vector<WebViewClient::JSMessage> messages;
  client.OnJSMessageReceived.Subscribe([&](WebViewClient& self, const WebViewClient::JSMessage& message) {
    messages.push_back(message);
    events.push_back("message " + message.Path);
    // What the service core does with a page's "close".
    if (message.Path == "close") self.Close();
  });
  client.OnPageLoadFinish.Subscribe([&](WebViewClient&, int status, std::string) {
    events.push_back("finished " + std::to_string(status));
  });
  client.AddOnWebviewShouldClose([&](WebViewClient& self) {
    // Asked while the page still shows, before its view is released.
    events.push_back(self.IsShowing() && self.GetPluginWebView() ? "should close, showing"
                                                                 : "should close, gone");
    return false;
  });

  client.ShowOrCreateWebview(PageUrl());
  EXPECT_TRUE(client.IsShowing());
  ASSERT_TRUE(
      WaitFor([&] { return messages.size() == 1 && events.size() >= 2; }, kBrowserWait, kBrowserStep));
  EXPECT_EQ(messages[0].Scheme, "duskmere");
  EXPECT_EQ(messages[0].Path, "loaded");
  EXPECT_EQ(messages[0].Args["greeting"], "hello, web view");
  EXPECT_EQ(messages[0].Args["title"], "Duskmere service page");

  auto requests = (*peer)->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/pages/webview-test");
  EXPECT_TRUE(requests[0].Header("User-Agent").value_or("").ends_with(" Qvwv/1.0.1"))
      << requests[0].Header("User-Agent").value_or("");

  std::optional<Result> sum;
  client.EvaluateJavaScript("add(2, 3)", [&](WebViewClient&, Result result) { sum = result; });
  ASSERT_TRUE(WaitFor([&] { return sum.has_value(); }, kBrowserWait, kBrowserStep));
  EXPECT_TRUE(sum->IsOk);
  EXPECT_EQ(sum->ResultCode, "0");
  EXPECT_EQ(sum->Extra, "5");

  if (const char* shot = std::getenv("DUSKMERE_WEBVIEW_SCREENSHOT")) {
    WaitFor(
        [start = std::chrono::steady_clock::now()] {
          return std::chrono::steady_clock::now() - start > std::chrono::seconds(2);
        },
        kBrowserWait, kBrowserStep);
    EXPECT_EQ(std::system(("import -window root " + std::string(shot)).c_str()), 0);
  }

  // The page's own link asks to close.
  client.EvaluateJavaScript("document.getElementById('close').click()");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }, kBrowserWait, kBrowserStep));
  // The page's message and its finished load race each other; the close comes after both.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(std::set<std::string>(events.begin(), events.begin() + 2),
            (std::set<std::string>{"message loaded", "finished 200"}));
  EXPECT_EQ(events[2], "message close");
  EXPECT_EQ(events[3], "should close, showing");
  EXPECT_FALSE(client.IsShowing());
  // A fresh view waits for the next page.
  EXPECT_NE(client.GetPluginWebView(), nullptr);
}

TEST_F(DisplayedWebViewClientTest, CustomDataArrivesDecryptedAndBrokenDataArrivesWithout) {
  WebViewClient client(ServiceSetting());
  std::vector<WebViewClient::JSMessage> messages;
  client.OnJSMessageReceived.Subscribe(
      [&](WebViewClient&, const WebViewClient::JSMessage& message) { messages.push_back(message); });
  client.ShowOrCreateWebview(PageUrl());
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 1; }, kBrowserWait, kBrowserStep));

  const std::string& key = KitSettings::Get().webviewCustomDataKey;
  ASSERT_EQ(key.size(), 16u);
  std::string plain = R"({"bound":"phone"})";
  std::vector<uint8_t> plainBytes(plain.begin(), plain.end()), keyBytes(key.begin(), key.end());
  std::string data = engine::Base64Encode(*engine::AesEcbEncrypt(plainBytes, keyBytes));
  std::ranges::replace(data, '+', '-');
  std::ranges::replace(data, '/', '_');
  std::erase(data, '=');

  ExpectError("custom data does not decrypt");
  client.EvaluateJavaScript("location.href = 'duskmere://bound?promote_custom_data=" + data + "&kind=phone'");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }, kBrowserWait, kBrowserStep));
  client.EvaluateJavaScript("location.href = 'duskmere://bound?promote_custom_data=broken'");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 3; }, kBrowserWait, kBrowserStep));

  EXPECT_EQ(messages[1].Args["data"], plain);
  EXPECT_EQ(messages[1].Args["kind"], "phone");
  EXPECT_EQ(messages[2].Args.count("data"), 0u);
  EXPECT_EQ(messages[2].Args["promote_custom_data"], "broken");
}

// The desktop's screen does not turn: the page stands over the game's window in the page's proportions.
TEST_F(DisplayedWebViewClientTest, APortraitPageInALandscapeGameTurnsTheScreenAndTurnsItBackOnClose) {
  WebViewClient::SetGameOrientationAndSize(GameOrientation::LandscapeAuto, 1280, 720);
  const engine::Rect game = engine::Window::DesktopFrame();
  ASSERT_EQ(game.width, 1280);
  ASSERT_EQ(game.height, 720);
  WebViewClient client(ServiceSetting());
  EXPECT_EQ(client.CurrentFrame(), (WebviewFrame{game.x, game.y, 1280, 720}));

  client.ShowOrCreateWebview(PageUrl(),
                             OverrideWebviewSetting{.WebviewOrientation = WebviewOrientation::Portrait});
  EXPECT_EQ(WebViewClient::RequestedScreenRotation(), ScreenRotation::Portrait);
  EXPECT_EQ(client.CurrentFrame(), (WebviewFrame{game.x + 438, game.y, 405, 720}))
      << "as tall as the game, 9 wide for every 16, in the middle";
  // A second page while one shows is refused, and the first stays.
  client.ShowOrCreateWebview(PageUrl() + "?second");
  EXPECT_EQ(WebViewClient::RequestedScreenRotation(), ScreenRotation::Portrait);

  // A handler that keeps the page is overruled by Close, which restores the game's orientation.
  client.AddOnWebviewShouldClose([](WebViewClient&) { return false; });
  client.Close();
  EXPECT_FALSE(client.IsShowing());
  EXPECT_EQ(WebViewClient::RequestedScreenRotation(), ScreenRotation::AutoRotation);
}

TEST_F(DisplayedWebViewClientTest, APageThatAsksToCloseStaysWhileAHandlerSaysNo) {
  WebViewClient::SetGameOrientationAndSize(GameOrientation::LandscapeAuto, 1280, 720);
  WebViewClient client(ServiceSetting());
  bool allow = false;
  int asked = 0;
  client.AddOnWebviewShouldClose([&](WebViewClient&) { return ++asked, allow; });
  std::vector<std::string> paths;
  client.OnJSMessageReceived.Subscribe(
      [&](WebViewClient&, const WebViewClient::JSMessage& message) { paths.push_back(message.Path); });
  client.ShowOrCreateWebview(PageUrl(),
                             OverrideWebviewSetting{.WebviewOrientation = WebviewOrientation::Portrait});
  ASSERT_TRUE(WaitFor([&] { return !paths.empty(); }, kBrowserWait, kBrowserStep));
  // Hiding keeps the page showing; showing it again brings the window back.
  EXPECT_TRUE(client.Hide());
  EXPECT_FALSE(client.GetPluginWebView()->Visible());
  EXPECT_TRUE(client.IsShowing());
  client.Show();
  EXPECT_TRUE(client.GetPluginWebView()->Visible());

  client.EvaluateJavaScript("window.close()");
  ASSERT_TRUE(WaitFor([&] { return asked == 1; }, kBrowserWait, kBrowserStep));
  EXPECT_TRUE(client.IsShowing());
  EXPECT_NE(client.GetPluginWebView(), nullptr);
  EXPECT_EQ(WebViewClient::RequestedScreenRotation(), ScreenRotation::Portrait);

  allow = true;
  client.EvaluateJavaScript("window.close()");
  ASSERT_TRUE(WaitFor([&] { return asked == 2; }, kBrowserWait, kBrowserStep));
  EXPECT_FALSE(client.IsShowing());
  EXPECT_EQ(client.GetPluginWebView(), nullptr);
  EXPECT_EQ(WebViewClient::RequestedScreenRotation(), ScreenRotation::AutoRotation);

  // No view is left after the player closed the page: Show makes one first.
  client.Show();
  EXPECT_TRUE(client.IsShowing());
  EXPECT_NE(client.GetPluginWebView(), nullptr);
}

class NoDisplayWebViewClientTest : public engine::EngineTest {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
    unsetenv("DISPLAY");  // each test has a process of its own
  }
};

TEST_F(NoDisplayWebViewClientTest, ADrawingGameWithoutADisplayTakesTheClosedPagePath) {
  WebViewClient client(ServiceSetting());
  EXPECT_EQ(client.GetPluginWebView(), nullptr);
  int asked = 0;
  client.AddOnWebviewShouldClose([&](WebViewClient&) { return ++asked, true; });
  client.Show();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(client.IsShowing());
}

}  // namespace
}  // namespace sdk
