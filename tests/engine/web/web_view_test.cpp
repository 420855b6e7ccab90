/*
 * Checks the parsing of message URLs, then drives real browser pages against a local peer server.
 * The parsing test and the headless one need no display, while the tests on DisplayedWebViewTest
 * load pages over HTTPS. Those tests set the view's callbacks first, call Load, and then wait
 * until a callback has filled a local variable. What the page reports is compared with what the
 * peer recorded, so both ends of a load are checked.
 */
#include "engine/web/web_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>

#include "support/engine_test.h"
#include "support/on_display.h"
#include "support/service_peer.h"

namespace engine {
namespace {

TEST(WebMessageTest, SplitsTheMessageUrlIntoPathAndDecodedArguments) {
  struct Case {
    std::string url;
    bool message;
    std::string path;
    std::map<std::string, std::string> args;
  };
  // The third case shows most rules at once: %2B44%20700 decodes to "+44 700", a bare flag gets an
  // empty value, and #top is dropped. Of a repeated name the last value stays, an argument without
  // a name is lost, and a scheme without // is no message.
  const Case cases[] = {
      {"duskmere://close", true, "close", {}},
      {"DUSKMERE://close/?", true, "close", {}},
      {"duskmere://account/bind?phone=%2B44%20700&ok=1&flag#top",
       true,
       "account/bind",
       {{"phone", "+44 700"}, {"ok", "1"}, {"flag", ""}}},
      {"duskmere://x?a=1&a=2&=lost", true, "x", {{"a", "2"}}},
      {"https://duskmere.test/close", false, "", {}},
      {"duskmere:close", false, "", {}},
  };
  for (const Case& test : cases) {
    WebMessage message;
    EXPECT_EQ(ParseWebMessage(test.url, message), test.message) << test.url;
    if (!test.message) continue;
    EXPECT_EQ(message.raw, test.url);
    EXPECT_EQ(message.scheme, "duskmere");
    EXPECT_EQ(message.path, test.path) << test.url;
    EXPECT_EQ(message.args, test.args) << test.url;
  }
}

class HeadlessWebViewTest : public EngineTest {};

TEST_F(HeadlessWebViewTest, AHeadlessRunOpensNoPage) {
  EXPECT_FALSE(WebView::Available());
  EXPECT_EQ(WebView::Create({}), nullptr);
  EXPECT_EQ(WebView::Pump(), 0);
}

// These open real pages and need a display; the headless runs skip them.
class DisplayedWebViewTest : public OnDisplay<EngineTest> {};

TEST_F(DisplayedWebViewTest, APeerPageLoadsTalksAndAnswersScripts) {
  service_peer::Options options;
  options.extraMakerHosts = {"localhost"};
  service_peer::ScopedPeer peer({}, options);
  WebView::TrustAuthorityForHosts(peer->CaFile(), {"localhost"});

  auto view = WebView::Create({.userAgentSuffix = " Duskmere/test"});
  ASSERT_NE(view, nullptr);
  std::vector<WebMessage> messages;
  std::vector<std::pair<int, std::string>> finished;
  std::vector<std::string> errors;
  view->onMessage = [&](const WebMessage& message) { messages.push_back(message); };
  view->onPageFinished = [&](int status, const std::string& url) { finished.emplace_back(status, url); };
  view->onLoadError = [&](int, const std::string& message, const std::string&) { errors.push_back(message); };
  // Set before the load, so that the page's own request already carries it, as the peer's record
  // shows below.
  view->AddCookie("duskmere_test", "crumb", "localhost");

  std::string url = "https://localhost:" + std::to_string(peer->Port()) + "/pages/webview-test";
  ASSERT_TRUE(view->Load(url));
  view->Show();
  // An error ends the wait too, so a failed load is reported with its message instead of running
  // out the time.
  ASSERT_TRUE(WaitFor([&] { return !messages.empty() || !errors.empty(); }, kBrowserWait, kBrowserStep));
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(messages.front().path, "loaded");
  EXPECT_EQ(messages.front().args["greeting"], "hello, web view");
  ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }, kBrowserWait, kBrowserStep));
  EXPECT_EQ(finished.front(), std::make_pair(200, url));

  auto requests = peer->Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.back().Header("User-Agent").value_or("").ends_with(" Duskmere/test"));
  EXPECT_NE(requests.back().Header("Cookie").value_or("").find("duskmere_test=crumb"), std::string::npos);

  std::optional<WebScriptResult> sum, failure;
  view->Evaluate("add(20, 22)", [&](WebScriptResult result) { sum = result; });
  view->Evaluate("nothingHere()", [&](WebScriptResult result) { failure = result; });
  // Each result stays empty until its callback runs, and the wait asks for both without assuming
  // an order.
  ASSERT_TRUE(WaitFor([&] { return sum && failure; }, kBrowserWait, kBrowserStep));
  EXPECT_EQ(sum->code, "0");
  EXPECT_EQ(sum->value, "42");
  EXPECT_NE(failure->code, "0");

  // The page itself cannot leave the web either.
  std::optional<WebScriptResult> left;
  // The trailing 'asked' gives the script a value of its own, so its result shows that the
  // assignment ran, not where the page went.
  view->Evaluate("location.href = 'file:///etc/passwd'; 'asked'",
                 [&](WebScriptResult result) { left = result; });
  ASSERT_TRUE(WaitFor([&] { return left.has_value(); }, kBrowserWait, kBrowserStep));
  // This waits for something that must not happen, so a passing run spends the whole limit of 2
  // here.
  EXPECT_FALSE(WaitFor([&] { return view->Url() != url; }, 2, kBrowserStep));
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(DisplayedWebViewTest, OnlyWebPagesOpenAndAForeignAuthorityIsRefused) {
  // Starting the browser leaves the program's C locale alone, whatever the user's is.
  setenv("LC_ALL", "C.UTF-8", 1);
  auto view = WebView::Create({});
  ASSERT_NE(view, nullptr);
  ExpectError("opens only http and https");
  EXPECT_FALSE(view->Load("file:///etc/passwd"));
  EXPECT_FALSE(view->Load("javascript:alert(1)"));
  // A null locale only queries the current setting and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");

  // The peer's authority is trusted for the hosts named alone: its pinned leaf at 127.0.0.1 is refused.
  service_peer::Options options;
  options.extraMakerHosts = {"localhost"};
  service_peer::ScopedPeer peer({}, options);
  WebView::TrustAuthorityForHosts(peer->CaFile(), {"localhost"});
  std::vector<std::string> errors;
  bool finished = false;
  view->onLoadError = [&](int, const std::string& message, const std::string&) { errors.push_back(message); };
  view->onPageFinished = [&](int, const std::string&) { finished = true; };
  // Load accepts the address, since its scheme is allowed; the refusal arrives later through
  // onLoadError.
  ASSERT_TRUE(view->Load(peer.Url() + "/pages/webview-test"));
  ASSERT_TRUE(WaitFor([&] { return !errors.empty() || finished; }, kBrowserWait, kBrowserStep));
  EXPECT_FALSE(finished);
  // The connection fails before any page request reaches the peer.
  EXPECT_TRUE(peer->Requests().empty());
}

}  // namespace
}  // namespace engine
