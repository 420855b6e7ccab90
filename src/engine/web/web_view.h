// A browser page in a window of its own, for the service pages (agreements, account binding). The browser
// engine runs inside the frame loop: every frame its event loop is turned once without waiting, so it has no
// thread of its own and every callback below arrives on the main thread. Without a display nothing opens,
// and Create answers none; callers then behave as if the player had closed the page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WebViewOptions {
  std::string title = "Duskmere";
  // Added to the browser's own user agent.
  std::string userAgentSuffix{};
  // The window's place and size on the screen; a zero size takes the game window's size.
  int x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
  // Red, green, blue and alpha from 0 to 1.
  float background[4] = {1, 1, 1, 1};
  bool allowInlineMedia = false;
  bool autoPlayMedia = false;
};

// What a page sent by navigating to the message scheme ("duskmere://PATH?NAME=VALUE&...").
struct WebMessage {
  std::string raw;
  std::string scheme;
  std::string path;
  std::map<std::string, std::string> args;
};

// The answer of a script run in the page. `code` is "0" for success; `value` is a text as it stands and any
// other value as JSON ("" for undefined).
struct WebScriptResult {
  std::string code;
  std::string value;
};

class WebView {
 public:
  static constexpr std::string_view kMessageScheme = "duskmere";

  // None when no page can be shown: no display, or a headless run. The browser starts with the view's first
  // page, not here; a browser that cannot start then opens nothing.
  static std::unique_ptr<WebView> Create(const WebViewOptions& options);
  // Whether Create could succeed, without making anything.
  static bool Available();

  // For tests against our own service peer: certificates that verify up to the authority in `caFile` are
  // accepted for these hosts alone. Every other host keeps the system's trust.
  static void TrustAuthorityForHosts(const std::filesystem::path& caFile, std::vector<std::string> hosts);
  static void ClearCookies();
  static void ClearCache();
  // The languages that pages are asked for, best first, as the game speaks them rather than as the system
  // does; none leaves the system's. Kept until the browser starts, which a headless run never does.
  static void SetLanguages(std::vector<std::string> languages);
  // Turns the browser's event loop without waiting and delivers what its pages raised since. The frame loop
  // calls it every frame; tests without one call it themselves. Answers how many callbacks ran.
  static int Pump();

  virtual ~WebView() = default;

  // Only http and https pages open: anything else is refused (false) and nothing loads.
  virtual bool Load(std::string_view url) = 0;
  virtual void LoadHtml(std::string_view html, std::string_view baseUrl) = 0;
  virtual std::string Url() const = 0;
  virtual std::string UserAgent() const = 0;

  virtual void Show() = 0;
  virtual bool Hide() = 0;
  virtual bool Visible() const = 0;
  virtual void SetFrame(int x, int y, int width, int height) = 0;

  // A cookie for every later request to `domain`.
  virtual void AddCookie(std::string_view name, std::string_view value, std::string_view domain,
                         std::string_view path = "/", bool secure = true) = 0;
  // Runs at the start of every page loaded from now on.
  virtual void AddScript(std::string_view source) = 0;
  // The answer comes in a later frame; it may never come if the view is destroyed first.
  virtual void Evaluate(std::string_view script, std::function<void(WebScriptResult)> done) = 0;

  // The player closes the window, or the page asks to close: answer false to keep it.
  std::function<bool()> onShouldClose;
  std::function<void(const WebMessage&)> onMessage;
  std::function<void(int status, const std::string& url)> onPageFinished;
  std::function<void(int code, const std::string& message, const std::string& url)> onLoadError;
};

// Splits a message URL; false when it is not of the message scheme.
bool ParseWebMessage(std::string_view url, WebMessage& message);

}  // namespace engine
