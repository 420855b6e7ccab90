// The account pages: their addresses, the cookie script that hands them the session, and, in a real web view
// on the peer's pages, that the cookie goes to the page's own origin alone, that a page of another origin can
// neither receive it nor act for the player, and that a closed page leaves nothing attached.
#include "sdk/accounts/account_web_pages.h"

#include <gmock/gmock.h>

#include "engine/web/web_view.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/accounts_fixture.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "support/on_display.h"

namespace sdk::accounts {
namespace {

TEST(AccountWebPages, AddressesOriginsAndTheCookieScript) {
  EXPECT_EQ(
      AccountWebPage::PageAddress(AccountWebPage::Kind::BindPhone, "https://account.duskmere.example", "d-7"),
      "https://account.duskmere.example/loading?redirectTo=/bind-phone?distroId=d-7");
  EXPECT_EQ(AccountWebPage::PageAddress(AccountWebPage::Kind::LogOff, "https://a.example", "d-7"),
            "https://a.example/loading?redirectTo=/new-logoff-account?distroId=d-7");

  struct Origin {
    std::string url;
    PageOrigin origin;
  };
  const Origin origins[] = {
      {"https://Account.Duskmere.example/bind-phone?x=1", {"https", "account.duskmere.example", 443}},
      {"http://localhost:8080", {"http", "localhost", 8080}},
      {"https://user@host.example:444/#frag", {"https", "host.example", 444}},
      {"https://[::1]:9000/p", {"https", "[::1]", 9000}},
      {"not a url", {}},
      {"https://host.example:99999/", {}},
      {"https://", {}},
  };
  for (const Origin& each : origins) EXPECT_EQ(PageOrigin::Of(each.url), each.origin) << each.url;

  // A plain token gives the script as it is written; quotes and backslashes are escaped; a token that could
  // add cookie attributes or end the statement gives none.
  EXPECT_EQ(AccountWebPage::CookieScript("abc123"),
            "!document ? window.onload = function() { document.cookie = 'session=abc123; path=/'; } : "
            "document.cookie = 'session=abc123; path=/';");
  EXPECT_THAT(*AccountWebPage::CookieScript(R"(a'b\c)"), testing::HasSubstr(R"('session=a\'b\\c; path=/')"));
  for (const std::string& bad : {std::string("a;domain=evil.example"), std::string("a\nb"),
                                 std::string("a\0b", 3), std::string("a\x7f")}) {
    EXPECT_EQ(AccountWebPage::CookieScript(bad), std::nullopt);
  }
}

class AccountPagesSettingsTest : public engine::EngineTest {};

TEST_F(AccountPagesSettingsTest, AnInternalServiceGetsTheInternalPagesButDeletionStaysProduction) {
  const AccountPageSettings& settings = AccountPageSettings::Get();
  EXPECT_EQ(AccountWebPage::BaseAddress("https://api.duskmere.example/"), settings.productionBase);
  EXPECT_EQ(AccountWebPage::BaseAddress("https://api" + settings.internalDomainSuffix + ":8443/"),
            settings.internalBase);
  EXPECT_NE(settings.internalBase, settings.productionBase);
  EXPECT_EQ(AccountSdk::GetLogOffURL(), settings.productionBase + "/logoff-account");
}

// The peer's pages in a real web view; without a display these are skipped.
class DisplayedAccountPagesTest : public engine::OnDisplay<AccountsTest> {
 protected:
  static void SetUpTestSuite() { StartPeer({.extraMakerHosts = {"localhost"}}); }
  void SetUp() override {
    OnDisplay::SetUp();
    if (IsSkipped()) return;
    engine::WebView::TrustAuthorityForHosts(Peer().CaFile(), {"localhost"});
    webview = std::make_shared<WebViewClient>(WebviewSetting{});
    ASSERT_NE(webview->GetPluginWebView(), nullptr);
    const nlohmann::json credential = {{"UniqueId", "device-pages"}};
    const user_auth::LoginReply reply = Done(state->Client->UserAuth->LoginAsync(
        {.LoginType = UniversalSdkType::Guest, .Credential = credential.dump()}));
    ASSERT_TRUE(state->Login(UniversalSdkType::Guest, reply));
    token = core->Context->Token();
    base = "https://localhost:" + std::to_string(Peer().PagesPort());
    SdkEvents::OnBindPhone = [this](const std::string& s, const std::string& extra) {
      bindings.emplace_back(s, extra);
    };
    SdkEvents::OnBindEmail = SdkEvents::OnBindPhone;
  }
  void TearDown() override {
    webview.reset();
    AccountsTest::TearDown();
  }

  // The browser lives on the wall clock.
  static void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    WaitFor([&] { return std::chrono::steady_clock::now() > end; }, kBrowserWait, kBrowserStep);
  }
  std::optional<service_peer::RecordedRequest> Request(std::string_view path) {
    for (const auto& request : Peer().Requests()) {
      if (request.path == path) return request;
    }
    return std::nullopt;
  }
  int LogCount(const std::string& keyword) {
    std::vector<std::string> found;
    LogHelper::Instance().FindLog(keyword, found);
    return static_cast<int>(found.size());
  }
  void Screenshot(const char* name) {
    if (const char* folder = std::getenv("DUSKMERE_ACCOUNT_PAGES_SHOTS")) {
      PumpFor(1500);
      EXPECT_EQ(std::system(("import -window root " + std::string(folder) + "/" + name).c_str()), 0);
    }
  }

  std::shared_ptr<WebViewClient> webview;
  std::string token, base;
  std::vector<std::pair<std::string, std::string>> bindings;
};

TEST_F(DisplayedAccountPagesTest, TheBindingPageGetsTheSessionOnItsOwnOriginAloneAndForgetsItOnClose) {
  const std::string phone = "13912345678";
  Done(state->Client->UserAuth->SendVerificationCodeAsync(
      {.Type = user_auth::VerificationKind::Phone, .Account = phone}));
  std::vector<std::string> loaded;
  webview->OnPageLoadFinish.Subscribe([&](WebViewClient&, int, std::string url) { loaded.push_back(url); });
  AccountWebPage::Open(AccountWebPage::Kind::BindPhone, webview, base, "distro-1", token, false);
  EXPECT_TRUE(webview->IsShowing());

  // The loading page gets the cookie and leads to the binding page, which the peer sees with the session.
  ASSERT_TRUE(WaitFor([&] { return Request("/bind-phone").has_value(); }, kBrowserWait, kBrowserStep));
  EXPECT_FALSE(Request("/loading")->Header("Cookie"));
  EXPECT_EQ(Request("/bind-phone")->Header("Cookie"), "session=" + token);
  EXPECT_EQ(Request("/bind-phone")->query, "distroId=distro-1");
  ASSERT_TRUE(WaitFor([&] { return LogCount("执行 JS 成功") == 1; }, kBrowserWait, kBrowserStep));
  Screenshot("bind-phone.png");

  // A second page while this one shows opens nothing.
  AccountWebPage::Open(AccountWebPage::Kind::BindEmail, webview, base, "distro-1", token, false);
  EXPECT_EQ(LogCount("Webview Is Already Open"), 1);

  ASSERT_TRUE(WaitFor([&] { return !loaded.empty() && loaded.back().starts_with(base + "/bind-phone"); },
                      kBrowserWait, kBrowserStep));
  webview->EvaluateJavaScript("bind('" + phone + "', '" + LastCode(phone) + "')");
  ASSERT_TRUE(WaitFor([&] { return !bindings.empty(); }, kBrowserWait, kBrowserStep));
  EXPECT_EQ(bindings[0].first, "0");
  EXPECT_EQ(nlohmann::json::parse(bindings[0].second).at("phone"), phone);
  EXPECT_EQ(state->State.User.Phone, phone);

  // A link to another site: it sees no session, and its messages are not obeyed.
  const std::string elsewhere =
      "http://127.0.0.1:" + std::to_string(Peer().HttpPort()) + "/account/elsewhere";
  webview->EvaluateJavaScript("location.href = '" + elsewhere + "'");
  ASSERT_TRUE(WaitFor([&] { return LogCount("ignored a message from a page of another origin") >= 1; },
                      kBrowserWait, kBrowserStep));
  const auto seen = Request("/account/elsewhere/seen");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->query, "cookie=");
  EXPECT_FALSE(Request("/account/elsewhere")->Header("Cookie"));
  EXPECT_EQ(bindings.size(), 1u);
  EXPECT_EQ(state->State.User.Phone, phone);
  webview->EvaluateJavaScript("location.href = 'duskmere://refresh-token'");
  PumpFor(500);
  EXPECT_EQ(LogCount("执行 JS 成功"), 1);  // nor is the cookie written there on request

  // Closing after a success raises nothing more, and leaves no handler: the next page gets no cookie script.
  webview->Close();
  EXPECT_EQ(bindings.size(), 1u);
  EXPECT_FALSE(webview->IsShowing());
  webview->ShowOrCreateWebview(base + "/pages/webview-test");
  ASSERT_TRUE(
      WaitFor([&] { return Request("/pages/webview-test").has_value(); }, kBrowserWait, kBrowserStep));
  PumpFor(1000);
  webview->EvaluateJavaScript("location.href = 'duskmere://refresh-token'");
  PumpFor(500);
  EXPECT_EQ(LogCount("执行 JS 成功"), 1);
  webview->Close();

  // A binding page closed without an answer reports the cancel.
  AccountWebPage::Open(AccountWebPage::Kind::BindEmail, webview, base, "distro-1", token, false);
  ASSERT_TRUE(WaitFor([&] { return Request("/bind-email").has_value(); }, kBrowserWait, kBrowserStep));
  webview->Close();
  ASSERT_EQ(bindings.size(), 2u);
  EXPECT_EQ(bindings[1], (std::pair<std::string, std::string>{"2", "Cancel"}));
}

TEST_F(DisplayedAccountPagesTest, TheDeletionPageSignsThePlayerOutAndStaysOpen) {
  std::vector<bool> logouts;
  SdkEvents::LogoutAction.Subscribe([&](bool success) { logouts.push_back(success); });
  AccountWebPage::Open(AccountWebPage::Kind::LogOff, webview, base, "distro-1", token, false);
  ASSERT_TRUE(
      WaitFor([&] { return Request("/new-logoff-account").has_value(); }, kBrowserWait, kBrowserStep));
  EXPECT_EQ(Request("/new-logoff-account")->Header("Cookie"), "session=" + token);
  ASSERT_TRUE(
      WaitFor([&] { return LogCount("执行 JS 成功") == 2; }, kBrowserWait, kBrowserStep));  // after each load
  Screenshot("logoff.png");
  webview->EvaluateJavaScript("logoff()");
  ASSERT_TRUE(WaitFor([&] { return !logouts.empty(); }, kBrowserWait, kBrowserStep));
  EXPECT_FALSE(state->HasLoggedIn());
  EXPECT_TRUE(webview->IsShowing());
  webview->Close();
  EXPECT_EQ(logouts, std::vector<bool>{true});

  // The account now waits to be deleted: neither its old session renews nor a new sign-in is let in, and
  // the refusal carries the token that withdraws the request.
  const auto refusal = [](const auto& task) -> std::optional<ApiException> {
    Finish(task, 15);
    try {
      task.Result();
    } catch (const ApiException& error) {
      return error;
    }
    return std::nullopt;
  };
  core->Context->SetToken(token);
  const std::optional<ApiException> renewed = refusal(state->Client->UserProfile->GetUserProfileAsync({}));
  ASSERT_TRUE(renewed) << "the deleted account's session renewed";
  EXPECT_EQ(renewed->StatusCode, 401);
  const nlohmann::json credential = {{"UniqueId", "device-pages"}};
  const std::optional<ApiException> signedIn = refusal(state->Client->UserAuth->LoginAsync(
      {.LoginType = UniversalSdkType::Guest, .Credential = credential.dump()}));
  ASSERT_TRUE(signedIn) << "the deleted account signed in";
  EXPECT_EQ(signedIn->Result.Error, 10018);
  ASSERT_TRUE(signedIn->Result.Errordetails);
  EXPECT_TRUE(signedIn->Result.Errordetails->Find("cancelDeactivationToken"));
}

// Each page the game opens reads in its narrow window, in either language: its title on one line, nothing
// wider than the window.
TEST_F(DisplayedAccountPagesTest, EveryPageFitsTheGamesWindowInBothLanguages) {
  using Kind = AccountWebPage::Kind;
  const std::vector<std::pair<std::optional<Kind>, std::string>> pages = {
      {Kind::BindPhone, "/bind-phone"},
      {Kind::BindEmail, "/bind-email"},
      {Kind::LogOff, "/new-logoff-account"},
      {std::nullopt, "/pages/terms"},
      {std::nullopt, "/pages/privacy"}};
  for (const char* language : {"English", "ChineseSimplified"}) {
    core->Context->SetGameLang(language);
    for (const auto& [kind, path] : pages) {
      SCOPED_TRACE(std::string(language) + " " + path);
      Peer().ClearRequests();
      if (kind) {
        AccountWebPage::Open(*kind, webview, base, "distro-1", token, false);
      } else {
        webview->ShowOrCreateWebview(base + path);
      }
      ASSERT_TRUE(WaitFor([&] { return Request(path).has_value(); }, kBrowserWait, kBrowserStep));
      std::optional<std::string> shown;
      ASSERT_TRUE(WaitFor(
          [&] {
            webview->EvaluateJavaScript(
                "(function () {"
                "  const title = document.querySelector('h1');"
                "  if (!title || document.readyState !== 'complete' || location.pathname !== '" +
                    path +
                    "') return '';"
                    "  const range = document.createRange();"
                    "  range.selectNodeContents(title);"
                    "  const tops = new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top)));"
                    "  const lines = tops.size;"
                    "  const fits = document.documentElement.scrollWidth <= window.innerWidth;"
                    "  return lines + (fits ? ' line, fits' : ' lines, too wide');"
                    "})()",
                [&](WebViewClient&, WebViewClient::JSEvaluateResult result) { shown = result.Extra; });
            PumpFor(100);
            return shown && !shown->empty();
          },
          kBrowserWait, kBrowserStep));
      EXPECT_EQ(shown, "1 line, fits");
      webview->Close();
    }
  }
}

}  // namespace
}  // namespace sdk::accounts
