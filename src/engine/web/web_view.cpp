#include "engine/web/web_view.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/lost_display.h"
#include "engine/web/browser_module.h"

namespace engine {

namespace {

// What the pages raised, delivered by Pump outside the browser's own signal handlers, so that a callback may
// destroy its view (a page that asks to close, a "close" message) without pulling it from under the browser.
std::deque<std::function<void()>>& Pending() {
  static std::deque<std::function<void()>> pending;
  return pending;
}

void HostLog(bool error, std::string_view message) {
  WriteLog(error ? LogLevel::Error : LogLevel::Warning, message);
}

void HostRaise(std::function<void()> callback) { Pending().push_back(std::move(callback)); }

const BrowserHost kHost{HostLog, HostRaise, ParseWebMessage};

// The module lies beside the program. It is never unloaded: its views and callbacks may outlive any owner.
const BrowserModule* Module() {
  static const BrowserModule* module = []() -> const BrowserModule* {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    std::filesystem::path file = folder / kBrowserModuleFile;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      LogWarning("The web view cannot load its browser: {}", dlerror());
      return nullptr;
    }
    auto entry = reinterpret_cast<BrowserModuleEntry>(dlsym(handle, kBrowserModuleEntry));
    if (!entry) {
      LogWarning("The web view's browser {} has no entry", file.string());
      return nullptr;
    }
    return entry(&kHost);
  }();
  return module;
}

// The browser is started at the first page, and only with a display: a headless run never loads it.
struct Browser {
  bool tried = false;
  bool started = false;
  std::vector<std::string> languages;
};

Browser& TheBrowser() {
  static Browser browser;
  return browser;
}

bool DisplayReachable() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

bool StartBrowser() {
  Browser& browser = TheBrowser();
  if (browser.tried) return browser.started;
  browser.tried = true;
  if (!DisplayReachable()) return false;
  const BrowserModule* module = Module();
  browser.started = module && module->start();
  // The browser's display is the game's, and goes with it; its library would end the program at once.
  if (browser.started) WatchForLostXDisplay(module->xDisplay());
  if (browser.started && !browser.languages.empty()) module->setLanguages(browser.languages);
  return browser.started;
}

// The view that Create answers: its browser starts with its first page, since the services make their one
// view as they start and a start that no page may ever need should not wait for a browser. The callbacks
// set here reach the page's view once there is one.
class DeferredWebView final : public WebView {
 public:
  explicit DeferredWebView(WebViewOptions options) : options(std::move(options)) {}

  bool Load(std::string_view url) override {
    WebView* view = Page();
    return view && view->Load(url);
  }
  void LoadHtml(std::string_view html, std::string_view baseUrl) override {
    if (WebView* view = Page()) view->LoadHtml(html, baseUrl);
  }
  std::string Url() const override { return page ? page->Url() : std::string(); }
  std::string UserAgent() const override {
    const WebView* view = const_cast<DeferredWebView*>(this)->Page();
    return view ? view->UserAgent() : std::string();
  }
  void Show() override {
    if (WebView* view = Page()) view->Show();
  }
  bool Hide() override { return page && page->Hide(); }
  bool Visible() const override { return page && page->Visible(); }
  void SetFrame(int x, int y, int width, int height) override {
    options.x = x, options.y = y, options.width = width, options.height = height;
    if (page) page->SetFrame(x, y, width, height);
  }
  void AddCookie(std::string_view name, std::string_view value, std::string_view domain,
                 std::string_view path, bool secure) override {
    if (WebView* view = Page()) view->AddCookie(name, value, domain, path, secure);
  }
  void AddScript(std::string_view source) override {
    if (WebView* view = Page()) view->AddScript(source);
  }
  void Evaluate(std::string_view script, std::function<void(WebScriptResult)> done) override {
    if (WebView* view = Page()) view->Evaluate(script, std::move(done));
  }

 private:
  WebView* Page() {
    if (page || std::exchange(tried, true)) return page.get();
    if (StartBrowser()) page = Module()->create(options);
    if (!page) {
      LogWarning("The web view's browser could not start: no page opens");
      return nullptr;
    }
    // Copies, since a handler may destroy this view and with it the page and the handler itself.
    page->onShouldClose = [this] {
      const std::function<bool()> handler = onShouldClose;
      return !handler || handler();
    };
    page->onMessage = [this](const WebMessage& message) {
      if (const auto handler = onMessage) handler(message);
    };
    page->onPageFinished = [this](int status, const std::string& url) {
      if (const auto handler = onPageFinished) handler(status, url);
    };
    page->onLoadError = [this](int code, const std::string& message, const std::string& url) {
      if (const auto handler = onLoadError) handler(code, message, url);
    };
    return page.get();
  }

  WebViewOptions options;
  std::unique_ptr<WebView> page;
  bool tried = false;
};

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class WebPump final : public System {
 public:
  void Run(Stage stage) override {
    if (stage == Stage::Input) WebView::Pump();
  }
  void Stop() override { Pending().clear(); }
};

ENGINE_SYSTEM(WebPump, 6);

}  // namespace

bool ParseWebMessage(std::string_view url, WebMessage& message) {
  std::string prefix = std::string(WebView::kMessageScheme) + "://";
  if (url.size() < prefix.size() || ToLower(url.substr(0, prefix.size())) != prefix) return false;
  message = {};
  message.raw = std::string(url);
  message.scheme = std::string(WebView::kMessageScheme);
  std::string_view rest = url.substr(prefix.size());
  rest = rest.substr(0, rest.find('#'));
  size_t query = rest.find('?');
  std::string_view path = rest.substr(0, query);
  while (path.ends_with('/')) path.remove_suffix(1);
  message.path = PercentDecode(path);
  if (query == std::string_view::npos) return true;
  std::string_view args = rest.substr(query + 1);
  while (!args.empty()) {
    size_t end = args.find('&');
    std::string_view pair = args.substr(0, end);
    size_t equals = pair.find('=');
    std::string name = PercentDecode(pair.substr(0, equals));
    if (!name.empty())
      message.args[name] = equals == std::string_view::npos ? "" : PercentDecode(pair.substr(equals + 1));
    if (end == std::string_view::npos) break;
    args.remove_prefix(end + 1);
  }
  return true;
}

bool WebView::Available() {
  if (Application::Config().headless) return false;
  return StartBrowser();
}

std::unique_ptr<WebView> WebView::Create(const WebViewOptions& options) {
  if (Application::Config().headless || !DisplayReachable()) return nullptr;
  if (TheBrowser().tried && !TheBrowser().started) return nullptr;
  return std::make_unique<DeferredWebView>(options);
}

void WebView::TrustAuthorityForHosts(const std::filesystem::path& caFile, std::vector<std::string> hosts) {
  if (const BrowserModule* module = Module()) module->trustAuthorityForHosts(caFile, std::move(hosts));
}

void WebView::SetLanguages(std::vector<std::string> languages) {
  Browser& browser = TheBrowser();
  if (languages == browser.languages) return;
  browser.languages = std::move(languages);
  if (browser.started) Module()->setLanguages(browser.languages);
}

void WebView::ClearCookies() {
  if (TheBrowser().started) Module()->clearCookies();
}

void WebView::ClearCache() {
  if (TheBrowser().started) Module()->clearCache();
}

int WebView::Pump() {
  if (!TheBrowser().started) return 0;
  Module()->turn();
  int ran = 0;
  while (!Pending().empty()) {
    std::function<void()> next = std::move(Pending().front());
    Pending().pop_front();
    Guarded("a web page's callback", next);
    ++ran;
  }
  return ran;
}

}  // namespace engine
