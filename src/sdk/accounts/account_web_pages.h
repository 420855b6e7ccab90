// The account service's own web pages: binding a phone or an address to the signed-in account, and deleting
// the account. A page is opened in the service core's web view with the player's session as its cookie, and
// what it reports comes back as the bind events or a sign-out. The cookie and the page's messages count only
// while the view shows the origin (scheme, host and port) that the page was opened on, so a link or redirect
// elsewhere never receives the session and cannot act for the player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/reflect/described.h"
#include "sdk/transport/webview/web_view_client.h"

namespace sdk {
class VelkaroServiceCore;
}

namespace sdk::accounts {

// The content file "Sdk/AccountPages": where the account pages live.
struct AccountPageSettings {
  ENGINE_RECORD(AccountPageSettings)

  static constexpr std::string_view kPackagedFile = "L_Pre/Sdk/AccountPages.json";

  std::string productionBase;  // Scheme and host, without a closing "/".
  std::string internalBase;
  // A service base host ending in this is an internal one, and gets the internal pages.
  std::string internalDomainSuffix;

  // The open content's. Throws engine::DataError when the file is missing or broken.
  static const AccountPageSettings& Get();
  // Takes the place of the file (tests).
  static void Use(AccountPageSettings settings);
};

// The parts of an address that make its origin; empty for an address that does not read.
struct PageOrigin {
  std::string scheme;
  std::string host;
  int port = 0;

  static PageOrigin Of(std::string_view url);
  bool IsValid() const { return !scheme.empty() && !host.empty(); }
  bool operator==(const PageOrigin&) const = default;
};

class AccountWebPage : public std::enable_shared_from_this<AccountWebPage> {
 public:
  ENGINE_NESTED_ENUM(Kind, BindPhone = 0, BindEmail = 1, LogOff = 2);

  // The base of the pages for the service at that address.
  static std::string BaseAddress(std::string_view serviceBaseAddress);
  // "/loading?redirectTo=/bind-phone?distroId=" and the distribution's id, after the base.
  static std::string PageAddress(Kind kind, std::string_view base, std::string_view distroId);
  // The script that sets the session cookie; none for a token that no script string can carry (one with ";"
  // or a control character). Apostrophes and backslashes are escaped.
  static std::optional<std::string> CookieScript(std::string_view token);

  // Opens the page unless the view already shows one ("Webview Is Already Open").
  static void Open(Kind kind, VelkaroServiceCore& core);
  static void Open(Kind kind, std::shared_ptr<WebViewClient> webview, std::string base, std::string distroId,
                   std::string token, bool usePDns);

  // "0" after a success message, "1" after a failure message, "2" with no answer yet.
  const std::string& State() const { return state; }

 private:
  AccountWebPage(Kind kind, std::shared_ptr<WebViewClient> webview, PageOrigin origin, std::string token);

  bool IsBindPage() const { return kind != Kind::LogOff; }
  // Whether the view still shows the page's own origin.
  bool OnOwnOrigin() const;
  void Attach();
  void Detach();
  // Runs the cookie script, while the view shows the page's origin.
  void loginToWebview();
  void OnPageLoadFinish(WebViewClient& webview, int status, const std::string& url);
  void OnMessage(WebViewClient& webview, const WebViewClient::JSMessage& message);
  void OnBindMessage(const std::string& action, const WebViewClient::JSMessage& message);
  bool OnShouldClose();

  Kind kind;
  std::shared_ptr<WebViewClient> webview;
  PageOrigin origin;
  std::optional<std::string> javaScriptCode;
  std::string state = "2";
  std::optional<std::string> resultData = std::string("Cancel");
  std::optional<engine::ListenerId> loadListener;
  std::optional<engine::ListenerId> messageListener;
  WebViewClient::ShouldCloseHandle closeHandle;
};

}  // namespace sdk::accounts
