// The one web view of the services: agreement pages, the account pages (binding a phone or an address,
// closing the account) and other service pages. It owns the browser view, applies the creation settings and
// per-page overrides, turns the screen for pages that ask for an orientation and back afterwards, watches
// the orientation while a page shows, forwards page events, decodes the custom data that pages send and runs
// scripts in the page. Without a display no view exists, and every page takes the path of a closed one.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/net/device.h"
#include "engine/reflect/described.h"

namespace engine {
class UIRect;
class SceneObject;
class WebView;
struct WebMessage;
}  // namespace engine

namespace sdk {

ENGINE_ENUM(WebviewOrientation, None = 0, Portrait = 1, LandscapeLeft = 2);
ENGINE_ENUM(GameOrientation, Portrait = 0, PortraitAuto = 1, LandscapeLeft = 2, LandscapeAuto = 3);
// What the game asks of the screen. A desktop window cannot turn, so there the request is kept and the
// view's frame follows it.
ENGINE_ENUM(ScreenRotation, AutoRotation = 0, Portrait = 1, LandscapeLeft = 2);

struct WebviewFrame {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WebviewFrame&) const = default;
};

struct WebviewSetting {
  bool OpenPdns = true;
  bool IsFullScreen = true;
  bool IsShowToolBar = true;
  WebviewFrame Frame{};
  sdk::WebviewOrientation WebviewOrientation = sdk::WebviewOrientation::None;
  engine::Ref<engine::UIRect> ReferenceRectTransform{};
  bool IsAllowInlinePlay = false;
  bool IsAutoPlay = false;
  bool IsUseWideViewPort = false;
  bool IsShowSpinnerWhileLoading = true;
  float BackGroundColor[4] = {1, 1, 1, 1};
  bool IsCalloutEnabled = true;
  bool IsFade = false;
  std::string UserAgent{};
};

struct OverrideWebviewSetting {
  bool OpenPdns = true;
  sdk::WebviewOrientation WebviewOrientation = sdk::WebviewOrientation::None;
  bool IsFade = false;
  bool IsShowToolBar = true;
};

class WebViewClient {
 public:
  static constexpr std::string_view Version = "1.0.1";
  static constexpr std::string_view kLogModule = "WebviewProxy";
  // The service core's user agent for its pages, and what it adds for a distribution that asks for the
  // complex-password check.
  static constexpr std::string_view kServiceUserAgent = " Qvwv/1.0.1";
  static constexpr std::string_view kComplexPasswordUserAgent = " ComplexPassword";

  struct JSMessage {
    std::string RawMessage;
    std::string Scheme;
    std::string Path;
    std::map<std::string, std::string> Args;
  };
  struct JSEvaluateResult {
    bool IsOk = false;
    std::string ResultCode;
    std::string Extra;
  };
  // True: the view may close.
  using ShouldCloseDelegate = std::function<bool(WebViewClient&)>;
  using ShouldCloseHandle = std::shared_ptr<const ShouldCloseDelegate>;

  explicit WebViewClient(WebviewSetting setting);
  ~WebViewClient();
  WebViewClient(const WebViewClient&) = delete;
  WebViewClient& operator=(const WebViewClient&) = delete;

  static void SetGameOrientationAndSize(GameOrientation orientation, int width, int height);
  static bool IsLandscape(engine::ScreenOrientation orientation);
  static bool IsLandscape(ScreenRotation rotation);

  void ShowOrCreateWebview(std::string_view url,
                           std::optional<OverrideWebviewSetting> setting = std::nullopt);
  void Show(std::optional<OverrideWebviewSetting> setting = std::nullopt);
  void Load(std::string_view url);
  void LoadHTMLString(std::string_view html, std::string_view baseUrl, bool skipEncoding = false);
  bool Hide();
  void Close();
  void EvaluateJavaScript(std::string_view script,
                          std::function<void(WebViewClient&, JSEvaluateResult)> handler = nullptr);
  void UpdateFrame();
  void SetPauseUpdateFrame(bool paused);
  void RePrepareWebview();
  // None while no view exists (after a release, or without a display).
  engine::WebView* GetPluginWebView() const { return view.get(); }

  static void CleanCache();
  static void ClearCookies();
  static void SetWebviewLogState(bool on, int level);
  static int GetChromeBigVersionByUA(std::string_view userAgent);
  static std::string GetChromeVersionByUA(std::string_view userAgent);

  bool IsShowing() const { return isShowing; }
  // Whether any client shows a page: the game's own screens then leave the keys and the pad to it.
  static bool AnyShowing();
  // Closes every page that shows, as its own Close would.
  static void CloseShowing();
  const WebviewSetting& Setting() const { return setting; }
  // The frame that the view was last given, and whether its own frame updates are paused.
  WebviewFrame CurrentFrame() const { return frame; }
  bool FrameUpdatesPaused() const { return pauseUpdateFrame; }

  // What the game last asked of the screen, and the game's orientation and sides.
  static ScreenRotation RequestedScreenRotation();
  static GameOrientation StoredGameOrientation();

  engine::Event<WebViewClient&, int, std::string> OnPageLoadError;
  engine::Event<WebViewClient&, int, std::string> OnPageLoadFinish;
  engine::Event<WebViewClient&, engine::ScreenOrientation> OnOrientationChangedEvent;
  engine::Event<WebViewClient&, const JSMessage&> OnJSMessageReceived;

  // From any thread. The handle removes it again.
  ShouldCloseHandle AddOnWebviewShouldClose(ShouldCloseDelegate handler);
  void RemoveOnWebviewShouldClose(const ShouldCloseHandle& handler);

  // The orientation watch, called by the proxy object's fixed steps.
  void WatchOrientation();

 private:
  void EnsureWebview();
  void RegisterPageEvents();
  void UnregisterPageEvents();
  void ApplyOverride(const std::optional<OverrideWebviewSetting>& setting);
  void ForceOrientation(WebviewOrientation orientation);
  void KeepOrientation();
  void SetFrame(WebviewFrame value);
  void ShowView(bool fade);
  void StartOrientationWatch(bool openedWithUrl);
  void StopOrientationWatch();
  void ReleaseWebview();
  void RestoreScreenOrientation();
  // The page may close: the handlers' answer, or true without any.
  bool AskShouldClose();
  bool OnShouldClose();
  void OnMessage(const engine::WebMessage& message);
  // Without a display: as if the player had closed the page at once.
  void TakeClosedPagePath();

  WebviewSetting setting;
  engine::Ref<engine::SceneObject> proxy;
  std::shared_mutex creationLock;
  std::unique_ptr<engine::WebView> view;
  std::atomic<std::shared_ptr<const std::vector<ShouldCloseHandle>>> shouldClose;
  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Landscape;
  bool isShowing = false;
  bool orientationChanged = false;
  bool watching = false;
  bool watchOpenedWithUrl = false;
  float nextWatchTime = 0;
  bool closing = false;
  bool pauseUpdateFrame = false;
  WebviewFrame frame{};
};

}  // namespace sdk
