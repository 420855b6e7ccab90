// The browser module: the web view's pages drawn by the system's browser engine in windows of their own.
#include "engine/web/browser_module.h"

#include <fmt/format.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

const BrowserHost* host = nullptr;

// What the pages raised goes to the game's queue, delivered by Pump outside the browser's own signal
// handlers, so that a callback may destroy its view (a page that asks to close, a "close" message) without
// pulling it from under the browser.
void Post(std::function<void()> callback) { host->raise(std::move(callback)); }

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  host->log(false, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  host->log(true, fmt::vformat(format, fmt::make_format_args(args...)));
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

struct Trust {
  std::filesystem::path caFile;
  std::vector<std::string> hosts;
  GTlsDatabase* database = nullptr;
};

struct Browser {
  bool tried = false;
  bool started = false;
  WebKitWebContext* context = nullptr;
  Trust trust;
};

Browser& TheBrowser() {
  static Browser browser;
  return browser;
}

// GTK is started at the first page, and only with a display: a headless run never touches it.
bool StartBrowser() {
  Browser& browser = TheBrowser();
  if (browser.tried) return browser.started;
  browser.tried = true;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  // The browser hands its pictures over in shared memory, not as GL buffers: this process's GL belongs to
  // the game's renderer, and the browser's compositor would otherwise reach into it.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  // The game's numbers and texts are read and written in the C locale; GTK would switch to the user's.
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) {
    LogWarning("The web view cannot reach the display \"{}\"", display);
    return false;
  }
  // Nothing of a page is kept on disk: its cookies may hold the player's session.
  browser.context = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(browser.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  browser.started = true;
  return true;
}

bool IsWebScheme(std::string_view url) {
  std::string lower = ToLower(url.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string HostOf(std::string_view url) {
  size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  start += 3;
  size_t end = url.find_first_of(":/?#", start);
  return ToLower(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

class GtkWebView final : public WebView {
 public:
  explicit GtkWebView(const WebViewOptions& options) {
    Browser& browser = TheBrowser();
    content = webkit_user_content_manager_new();
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", browser.context,
                                        "user-content-manager", content, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    // The pages are forms and text; Xvfb and the phone-less desktop have no accelerated drawing to offer.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_media_playback_requires_user_gesture(settings, !options.autoPlayMedia);
    webkit_settings_set_media_playback_allows_inline(settings, options.allowInlineMedia);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    std::string agent = webkit_settings_get_user_agent(settings);
    webkit_settings_set_user_agent(settings, (agent + options.userAgentSuffix).c_str());
    GdkRGBA colour{options.background[0], options.background[1], options.background[2],
                   options.background[3]};
    webkit_web_view_set_background_color(view, &colour);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), options.title.c_str());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    SetFrame(options.x, options.y, options.width, options.height);
    if (options.fullScreen) gtk_window_fullscreen(GTK_WINDOW(window));

    g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(view, "close", G_CALLBACK(OnPageClose), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsErrors), this);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
    gtk_widget_show(GTK_WIDGET(view));
  }

  ~GtkWebView() override {
    *alive = false;
    g_signal_handlers_disconnect_by_data(window, this);
    g_signal_handlers_disconnect_by_data(view, this);
    gtk_widget_destroy(window);
    g_object_unref(content);
  }

  bool Load(std::string_view url) override {
    if (!IsWebScheme(url)) {
      LogError("The web view opens only http and https pages, not \"{}\"", url);
      return false;
    }
    trustRetries = 0;
    webkit_web_view_load_uri(view, std::string(url).c_str());
    return true;
  }

  void LoadHtml(std::string_view html, std::string_view baseUrl) override {
    // A base of another scheme would hand the page the files of the machine.
    std::string base = IsWebScheme(baseUrl) ? std::string(baseUrl) : std::string();
    webkit_web_view_load_html(view, std::string(html).c_str(), base.empty() ? nullptr : base.c_str());
  }

  std::string Url() const override {
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
  }

  std::string UserAgent() const override {
    return webkit_settings_get_user_agent(webkit_web_view_get_settings(view));
  }

  void Show() override { gtk_window_present(GTK_WINDOW(window)); }

  bool Hide() override {
    gtk_widget_hide(window);
    return true;
  }

  bool Visible() const override { return gtk_widget_get_visible(window); }

  void SetFrame(int x, int y, int width, int height) override {
    if (width <= 0 || height <= 0) {
      width = 1280;
      height = 720;
    }
    gtk_window_move(GTK_WINDOW(window), x, y);
    gtk_window_resize(GTK_WINDOW(window), width, height);
  }

  void AddCookie(std::string_view name, std::string_view value, std::string_view domain,
                 std::string_view path, bool secure) override {
    SoupCookie* cookie = soup_cookie_new(std::string(name).c_str(), std::string(value).c_str(),
                                         std::string(domain).c_str(), std::string(path).c_str(), -1);
    soup_cookie_set_secure(cookie, secure);
    soup_cookie_set_http_only(cookie, FALSE);
    WebKitCookieManager* cookies =
        webkit_website_data_manager_get_cookie_manager(webkit_web_view_get_website_data_manager(view));
    webkit_cookie_manager_add_cookie(cookies, cookie, nullptr, nullptr, nullptr);
    soup_cookie_free(cookie);
  }

  void AddScript(std::string_view source) override {
    WebKitUserScript* script =
        webkit_user_script_new(std::string(source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  void Evaluate(std::string_view script, std::function<void(WebScriptResult)> done) override {
    auto* waiting = new Evaluation{alive, std::move(done)};
    std::string source(script);
    webkit_web_view_evaluate_javascript(view, source.c_str(), static_cast<gssize>(source.size()), nullptr,
                                        nullptr, nullptr, OnEvaluated, waiting);
  }

 private:
  struct Evaluation {
    std::shared_ptr<bool> alive;
    std::function<void(WebScriptResult)> done;
  };

  // Queues a callback that runs only while this view still lives.
  void Raise(std::function<void(GtkWebView&)> callback) {
    Post([token = std::weak_ptr<bool>(alive), self = this, callback = std::move(callback)] {
      auto living = token.lock();
      if (living && *living) callback(*self);
    });
  }

  void RaiseShouldClose() {
    Raise([](GtkWebView& self) {
      std::shared_ptr<bool> token = self.alive;
      // A copy, since the handler may destroy the view and with it the handler itself.
      std::function<bool()> handler = self.onShouldClose;
      bool close = !handler || handler();
      // The handler may have destroyed the view already; a view kept alive but let close just hides.
      if (close && *token) self.Hide();
    });
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkWebView*>(data)->RaiseShouldClose();
    return TRUE;
  }

  // Esc leaves the page as the window's close button does: the desktop's page has no back button of its own.
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    static_cast<GtkWebView*>(data)->RaiseShouldClose();
    return TRUE;
  }

  // A click in the page gives its window the keyboard, as a window manager would: without one (a bare X
  // display) the keys would go on reaching the game's window while the player types into a page's field.
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    if (GdkWindow* shown = gtk_widget_get_window(self->window)) gdk_window_focus(shown, event->time);
    gtk_widget_grab_focus(GTK_WIDGET(self->view));
    return FALSE;  // the page has the click as well
  }

  static void OnPageClose(WebKitWebView*, gpointer data) {
    static_cast<GtkWebView*>(data)->RaiseShouldClose();
  }

  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string url = uri ? uri : "";
    WebMessage message;
    if (host->parseMessage(url, message)) {
      webkit_policy_decision_ignore(decision);
      static_cast<GtkWebView*>(data)->Raise([message](GtkWebView& self) {
        if (auto handler = self.onMessage) handler(message);
      });
      return TRUE;
    }
    // about:blank is where a page of HTML text without a base lives; nothing else but the web opens.
    if (!IsWebScheme(url) && !ToLower(url.substr(0, 6)).starts_with("about:")) {
      LogWarning("A page tried to open \"{}\", which is not a web page", url.substr(0, url.find(':')));
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* self = static_cast<GtkWebView*>(data);
    if (std::exchange(self->failed, false)) return;
    int status = 0;
    if (WebKitWebResource* resource = webkit_web_view_get_main_resource(view)) {
      if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
        status = static_cast<int>(webkit_uri_response_get_status_code(response));
    }
    std::string url = self->Url();
    self->Raise([status, url](GtkWebView& view) {
      if (auto handler = view.onPageFinished) handler(status, url);
    });
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    // A navigation that we stopped ourselves (a message, a refused scheme) is no failure.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
      return TRUE;
    self->failed = true;
    std::string url = uri ? uri : "";
    std::string message = error ? error->message : "";
    int code = error ? error->code : -1;
    self->Raise([code, message, url](GtkWebView& view) {
      if (auto handler = view.onLoadError) handler(code, message, url);
    });
    return TRUE;
  }

  // Only our own test authority, only for the hosts it was named for, and only for a chain that verifies up
  // to it for the host asked: the system's trust decides everything else.
  static gboolean OnTlsErrors(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                              GTlsCertificateFlags, gpointer data) {
    auto* self = static_cast<GtkWebView*>(data);
    Trust& trust = TheBrowser().trust;
    std::string url = uri ? uri : "";
    std::string host = HostOf(url);
    bool named = std::find(trust.hosts.begin(), trust.hosts.end(), host) != trust.hosts.end();
    if (named && trust.database && self->trustRetries < kTrustRetries) {
      GSocketConnectable* identity = g_network_address_new(host.c_str(), 443);
      GTlsCertificateFlags problems =
          g_tls_database_verify_chain(trust.database, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                      identity, nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr);
      g_object_unref(identity);
      if (problems == 0) {
        // The refused attempt still ends with a finished load of its own, which is not the page's.
        self->failed = true;
        webkit_web_context_allow_tls_certificate_for_host(TheBrowser().context, certificate, host.c_str());
        // The permission travels to the network process apart from the load itself: on a busy machine the
        // load can get there first and be refused again, so a later attempt waits a little for it.
        if (self->trustRetries++ == 0) {
          webkit_web_view_load_uri(view, url.c_str());
        } else {
          self->LoadLater(url, 200 * self->trustRetries);
        }
        return TRUE;
      }
    }
    self->failed = true;
    self->Raise([url](GtkWebView& view) {
      if (auto handler = view.onLoadError) handler(-1, "The page's certificate is not trusted", url);
    });
    return TRUE;
  }

  static void OnEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Evaluation> waiting(static_cast<Evaluation*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    WebScriptResult answer;
    if (!value) {
      answer.code = std::to_string(error ? error->code : -1);
      answer.value = error ? error->message : "";
      if (answer.code == "0") answer.code = "-1";
    } else {
      answer.code = "0";
      if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        answer.value = text;
        g_free(text);
      } else if (!jsc_value_is_undefined(value)) {
        char* json = jsc_value_to_json(value, 0);
        answer.value = json ? json : "";
        g_free(json);
      }
      g_object_unref(value);
    }
    if (error) g_error_free(error);
    Post([token = std::weak_ptr<bool>(waiting->alive), done = std::move(waiting->done),
          answer = std::move(answer)] {
      auto living = token.lock();
      if (living && *living && done) {
        auto handler = done;
        handler(answer);
      }
    });
  }

  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  bool failed = false;
  // Reloads of the page asked for, each after allowing a certificate that our own authority signed.
  int trustRetries = 0;
  static constexpr int kTrustRetries = 4;

  void LoadLater(std::string url, int milliseconds) {
    struct Later {
      std::weak_ptr<bool> alive;
      GtkWebView* self;
      std::string url;
    };
    auto* later = new Later{alive, this, std::move(url)};
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, milliseconds,
        [](gpointer data) -> gboolean {
          auto* later = static_cast<Later*>(data);
          if (auto alive = later->alive.lock(); alive && *alive)
            webkit_web_view_load_uri(later->self->view, later->url.c_str());
          return G_SOURCE_REMOVE;
        },
        later, [](gpointer data) { delete static_cast<Later*>(data); });
  }
};

void TrustAuthorityForHosts(const std::filesystem::path& caFile, std::vector<std::string> hosts) {
  Trust& trust = TheBrowser().trust;
  if (trust.database) g_object_unref(trust.database);
  trust = {};
  GError* error = nullptr;
  trust.database = g_tls_file_database_new(caFile.c_str(), &error);
  if (!trust.database) {
    LogError("The web view cannot read the authority {}: {}", caFile.string(), error ? error->message : "");
    if (error) g_error_free(error);
    return;
  }
  for (std::string& host : hosts) host = ToLower(host);
  trust.caFile = caFile;
  trust.hosts = std::move(hosts);
}

void ClearCookies() {
  if (!TheBrowser().started) return;
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(TheBrowser().context);
  webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr, nullptr, nullptr);
}

void ClearCache() {
  if (!TheBrowser().started) return;
  webkit_web_context_clear_cache(TheBrowser().context);
}

void SetLanguages(const std::vector<std::string>& languages) {
  if (!TheBrowser().started) return;
  std::vector<const gchar*> tags;
  for (const std::string& language : languages) tags.push_back(language.c_str());
  tags.push_back(nullptr);
  webkit_web_context_set_preferred_languages(TheBrowser().context, tags.data());
}

void Turn() {
  // Bounded, so that a busy page never holds up a frame.
  for (int turns = 0; turns < 64 && g_main_context_iteration(nullptr, FALSE); ++turns) {
  }
}

std::unique_ptr<WebView> Create(const WebViewOptions& options) {
  return std::make_unique<GtkWebView>(options);
}

void* XDisplay() {
  GdkDisplay* display = TheBrowser().started ? gdk_display_get_default() : nullptr;
  return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

}  // namespace
}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::BrowserModule* DuskmereBrowserModule(
    const engine::BrowserHost* lent) {
  static const engine::BrowserModule module{
      engine::StartBrowser, engine::Create,     engine::TrustAuthorityForHosts,
      engine::ClearCookies, engine::ClearCache, engine::SetLanguages,
      engine::Turn,         engine::XDisplay};
  engine::host = lent;
  return &module;
}
