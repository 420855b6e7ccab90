/*
 * Runs a browser view for service pages, from creation through showing and messages to release.
 * Each client makes its view ahead of time and makes another on demand when a release has left
 * none. A proxy object in the scene drives it: fixed steps watch the orientation, frames listen
 * for the back keys. The game's orientation, its sides and the requested rotation are shared by
 * all clients, because they describe one screen. Closing comes either from the code through Close
 * or from the page's window through OnShouldClose, and both meet in ReleaseWebview.
 */
#include "sdk/transport/webview/web_view_client.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <regex>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"
#include "engine/web/web_view.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/kit/util/log_utils.h"
#include "sdk/transport/webview/web_page_settings.h"

namespace sdk {

// Carries the view on the scene side and runs the orientation watch on its fixed steps.
class WebviewProxy final : public engine::Component {
  ENGINE_CLASS(WebviewProxy)

  WebViewClient* client = nullptr;

 private:
  // The client clears its pointer here when it is destroyed, so both callbacks must test it before
  // use.
  void OnFixedStep() override {
    if (client) client->WatchOrientation();
  }
  // The page's own window takes the keyboard while it has the focus, and answers Esc itself; the game's
  // window hears Esc when the player clicked back into it, and the pad's back button wherever the focus is.
  void OnFrame() override {
    if (!client || !client->IsShowing()) return;
    bool back = engine::Keyboard::WentDown(engine::KeyCode::Escape);
    if (const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active())
      back |= pad->Get(engine::GamepadControl::Action2).WentDown();
    // Close asks the handlers but releases the view whatever they answer, so a handler cannot
    // refuse Esc or the pad's button as it can refuse the page window's own close.
    if (back) client->Close();
  }
};

ENGINE_DESCRIBE(WebviewProxy) { type.Base<engine::Component>(); }

namespace {

// State of the whole process, not of one client: a page that turns the screen changes what every
// client computes next. The sides stay 0 until SetGameOrientationAndSize, and OverGame then covers
// the whole game window.
struct Shared {
  GameOrientation gameOrientation = GameOrientation::LandscapeAuto;
  int longSide = 0;
  int shortSide = 0;
  ScreenRotation rotation = ScreenRotation::AutoRotation;
  bool logsOn = true;
  int logLevel = 0;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

// The view's info lines go by the kit's switch of its module, so the game can silence them there too.
template <class... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
  LogUtils::ShowLog(std::string(WebViewClient::kLogModule),
                    fmt::vformat(format, fmt::make_format_args(args...)));
}

// Warnings obey logsOn, which SetWebviewLogState sets; Error below prints whatever the switch
// says.
template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
  if (TheShared().logsOn)
    engine::LogWarning("[MT] {} {}", WebViewClient::kLogModule,
                       fmt::vformat(format, fmt::make_format_args(args...)));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  engine::LogError("[MT] {} {}", WebViewClient::kLogModule,
                   fmt::vformat(format, fmt::make_format_args(args...)));
}

// The page's message as it may be logged: its arguments can carry what an account page sends back (a bound
// phone number, a ticket), so their values stay out of the log.
std::string LoggableMessage(const engine::WebMessage& message) {
  std::string line = message.scheme + "://" + message.path;
  char separator = '?';
  for (const auto& [name, value] : message.args) {
    line += separator + name + "=***";
    separator = '&';
  }
  return line;
}

// Only records the request. CurrentScreenOrientation reads it back, so a recorded Portrait or
// LandscapeLeft overrides how the window really lies until another value is recorded.
void TurnScreen(ScreenRotation rotation) { TheShared().rotation = rotation; }

// The screen as the view sees it: as the game turned it, or, while it may rotate, as the window lies.
engine::ScreenOrientation CurrentScreenOrientation() {
  switch (TheShared().rotation) {
    case ScreenRotation::Portrait: return engine::ScreenOrientation::Portrait;
    case ScreenRotation::LandscapeLeft: return engine::ScreenOrientation::Landscape;
    default: return engine::DeviceFacts::Orientation();
  }
}

// A desktop's screen does not turn: a page of the screen's shape, turned or not, stands over the game's
// window in its own proportions, as large as the window holds and in its middle.
WebviewFrame OverGame(float width, float height) {
  const engine::Rect game = engine::Window::DesktopFrame();
  // Without a usable page size there are no proportions to keep, and the division below would
  // fail, so the game's whole frame is used.
  if (width <= 0 || height <= 0) return {game.x, game.y, game.width, game.height};
  // The smaller ratio makes both sides fit. A 1080 by 1920 page over a 1600 by 900 window at (100,
  // 50) gets min(1.48, 0.46875), so it becomes 506 by 900 and stands at (647, 50).
  const float scale = std::min(game.width / width, game.height / height);
  const float fittedWidth = std::round(width * scale), fittedHeight = std::round(height * scale);
  return {std::round(game.x + (game.width - fittedWidth) / 2),
          std::round(game.y + (game.height - fittedHeight) / 2), fittedWidth, fittedHeight};
}

bool GameIsLandscape() {
  GameOrientation orientation = TheShared().gameOrientation;
  return orientation == GameOrientation::LandscapeLeft || orientation == GameOrientation::LandscapeAuto;
}

}  // namespace

namespace {

// Clients enter in their constructor and leave in their destructor. The list has no lock of its
// own, so clients must be made, destroyed and enumerated without overlapping threads.
std::vector<WebViewClient*>& Living() {
  static std::vector<WebViewClient*> living;
  return living;
}

}  // namespace

bool WebViewClient::AnyShowing() {
  return std::ranges::any_of(Living(), [](const WebViewClient* client) { return client->IsShowing(); });
}

void WebViewClient::CloseShowing() {
  // Walks a copy, because a close handler may create another client, and that push_back could
  // invalidate the iterators of the real list.
  for (WebViewClient* client : std::vector(Living())) {
    if (client->IsShowing()) client->Close();
  }
}

WebViewClient::WebViewClient(WebviewSetting setting) : setting(std::move(setting)) {
  Living().push_back(this);
  // An atomic shared pointer starts out null, while AskShouldClose and the add and remove methods
  // dereference the list without a test. An empty list must therefore be stored before anything
  // can close.
  shouldClose.store(std::make_shared<const std::vector<ShouldCloseHandle>>());
  engine::Transform* parent = AgentHub::Exists() ? &AgentHub::Instance().Object().GetTransform() : nullptr;
  engine::SceneObject& object = engine::SceneObject::Create("WebviewProxy", parent);
  // Under the agent hub the proxy lives with its parent; standing alone it must be kept across
  // scene loads, or the watch and the back keys would stop with the scene.
  if (!parent) engine::Scenes::KeepAcrossLoads(object);
  object.AddComponent<WebviewProxy>().client = this;
  proxy = &object;
  EnsureWebview();
}

WebViewClient::~WebViewClient() {
  std::erase(Living(), this);
  if (view) {
    // The page callbacks capture this client, so they are detached before the view goes and cannot
    // call into a half-destroyed object.
    UnregisterPageEvents();
    view.reset();
  }
  if (proxy) {
    // Cutting the link first keeps any later step or frame of the proxy from reaching the
    // destroyed client, whenever the engine removes the object.
    if (auto* watch = proxy->GetComponent<WebviewProxy>()) watch->client = nullptr;
    engine::Destroy(proxy.Get());
  }
}

// The sides are stored as given, not sorted: width must be the long side and height the short one,
// also for a portrait game. With 1920 and 1080, a portrait page is laid out as 1080 by 1920.
void WebViewClient::SetGameOrientationAndSize(GameOrientation orientation, int width, int height) {
  Log("Set SetGameOrientationAndSize {0} width:{1} height:{2}", orientation, width, height);
  TheShared().gameOrientation = orientation;
  TheShared().longSide = width;
  TheShared().shortSide = height;
}

bool WebViewClient::IsLandscape(engine::ScreenOrientation orientation) {
  return orientation == engine::ScreenOrientation::Landscape;
}

bool WebViewClient::IsLandscape(ScreenRotation rotation) {
  switch (rotation) {
    case ScreenRotation::LandscapeLeft: return true;
    case ScreenRotation::AutoRotation: {
      // Under AutoRotation the window's shape decides: 1920 by 1080 is landscape, while a square
      // window is not.
      engine::Vec2i size = engine::Window::Size();
      return size.x > size.y;
    }
    default: return false;
  }
}

ScreenRotation WebViewClient::RequestedScreenRotation() { return TheShared().rotation; }
GameOrientation WebViewClient::StoredGameOrientation() { return TheShared().gameOrientation; }

// Does nothing when a view exists, so any method may call it before using the view. Callers must
// still test the view afterwards, since creation can yield none; the next call then tries again.
void WebViewClient::EnsureWebview() {
  {
    std::shared_lock reading(creationLock);
    if (view) return;
  }
  std::unique_lock writing(creationLock);
  // Another thread may have made the view between the release of the shared lock and the taking of
  // this one, so the test is repeated. The lock is held to the end of the method and is not
  // recursive: nothing called from here may take creationLock.
  if (view) return;
  Log("Create Webview");
  // Comes before the creation so that the authority for loopback hosts is already given when the
  // view starts.
  WebPageSettings::TrustForWebView();
  engine::WebViewOptions options;
  options.fullScreen = setting.IsFullScreen;
  options.allowInlineMedia = setting.IsAllowInlinePlay;
  options.autoPlayMedia = setting.IsAutoPlay;
  Log("SetAllowAutoPlay:{0}", setting.IsAutoPlay);
  std::copy(std::begin(setting.BackGroundColor), std::end(setting.BackGroundColor), options.background);
  options.userAgentSuffix = setting.UserAgent;
  view = engine::WebView::Create(options);
  if (!view) {
    Warn("No web view can open here: there is no display");
    return;
  }
  if (setting.IsShowToolBar) {
    if (setting.IsFullScreen) {
      Log("EmbeddedToolbar Show");
    } else {
      Error("Error,ToolBar Only Show in FullScreen Mode");
    }
  }
  if (setting.IsFullScreen) {
    Log("IsFullScreen true");
    // Gives the full-screen view its first frame, from the current orientation; a page's own
    // orientation is applied later by ApplyOverride.
    KeepOrientation();
  } else if (auto* reference = setting.ReferenceRectTransform.Get()) {
    Log("Set RectTransform To Webview");
    engine::Bounds bounds = reference->WorldBounds();
    engine::Vec2 min = bounds.Min();
    // Extents are half sizes, so a rectangle with extents of 200 by 100 gives a frame of 400 by
    // 200 from its lower corner values.
    SetFrame({min.x, min.y, bounds.extents.x * 2, bounds.extents.y * 2});
  } else {
    if (setting.Frame == WebviewFrame{})
      Error(
          "Webview is not fullscreen mode ,but also not set ReferenceRectTransform and Frame,This will make "
          "the "
          "Webview invisible");
    Log("Set Frame To Webview,Frame:({}, {}, {}, {})", setting.Frame.x, setting.Frame.y, setting.Frame.width,
        setting.Frame.height);
    SetFrame(setting.Frame);
  }
}

void WebViewClient::SetFrame(WebviewFrame value) {
  // Remembered even without a view, because UpdateFrame gives this value again to a view that is
  // not full screen. The view itself receives whole numbers, cut toward zero: 99.6 becomes 99.
  frame = value;
  if (view)
    view->SetFrame(static_cast<int>(value.x), static_cast<int>(value.y), static_cast<int>(value.width),
                   static_cast<int>(value.height));
}

void WebViewClient::RegisterPageEvents() {
  if (!view) return;
  // Each slot is assigned, not added to, so registering again for the next page replaces the
  // callbacks and no event arrives twice.
  view->onShouldClose = [this] { return OnShouldClose(); };
  view->onMessage = [this](const engine::WebMessage& message) { OnMessage(message); };
  view->onPageFinished = [this](int status, const std::string& url) { OnPageLoadFinish(*this, status, url); };
  view->onLoadError = [this](int code, const std::string& message, const std::string& payload) {
    Warn("Webview load error, view:{} code:{} message:{} payload:{}", static_cast<const void*>(view.get()),
         code, message, payload);
    OnPageLoadError(*this, code, message);
  };
}

void WebViewClient::UnregisterPageEvents() {
  if (!view) return;
  view->onShouldClose = nullptr;
  view->onMessage = nullptr;
  view->onPageFinished = nullptr;
  view->onLoadError = nullptr;
}

// Lets callers who wait for the page to close go on when no page could open. The handlers are
// asked for their effects alone and their answer is dropped. If one of them tries to open a page
// again and that fails too, the closing flag ends the recursion here.
void WebViewClient::TakeClosedPagePath() {
  isShowing = false;
  if (std::exchange(closing, true)) return;
  Warn("The page counts as closed");
  AskShouldClose();
  closing = false;
}

void WebViewClient::ShowOrCreateWebview(std::string_view url,
                                        std::optional<OverrideWebviewSetting> override) {
  if (isShowing) {
    Warn("Webview Is Already Open");
    return;
  }
  if (url.empty()) {
    Error("The url you want open with webview IsNullOrEmpty");
    return;
  }
  // Set before the view is made and loaded; both failure exits go through TakeClosedPagePath,
  // which clears it again.
  isShowing = true;
  EnsureWebview();
  if (!view) return TakeClosedPagePath();
  ApplyOverride(override);
  RegisterPageEvents();
  if (!view->Load(url)) return TakeClosedPagePath();
  // Taken after ApplyOverride, which may have turned the screen for this page; taken earlier, that
  // turn would be reported as an orientation change at the first watch step.
  lastOrientation = CurrentScreenOrientation();
  StartOrientationWatch(true);
  ShowView(override ? override->IsFade : setting.IsFade);
}

// Shows what the view already holds, without loading anything. While a page counts as showing, the
// call only brings the view up again: the override's orientation is not applied and the watch is
// not restarted.
void WebViewClient::Show(std::optional<OverrideWebviewSetting> override) {
  bool fade = override ? override->IsFade : setting.IsFade;
  if (isShowing) {
    if (view) ShowView(fade);
    Warn("Webview Is Already Open");
    return;
  }
  // After the player closed a page no view is left: make one first, or take the closed page's path.
  EnsureWebview();
  if (!view) return TakeClosedPagePath();
  isShowing = true;
  RegisterPageEvents();
  ApplyOverride(override);
  lastOrientation = CurrentScreenOrientation();
  StartOrientationWatch(false);
  ShowView(fade);
}

void WebViewClient::ShowView(bool) {
  // The desktop window appears at once; a fade has nothing to fade over.
  if (view) view->Show();
  // The page's window takes the focus, and the pad's back button must still reach the page.
  engine::Gamepads::HearInBackground(true);
}

// Loads without showing: isShowing stays as it is and no orientation is applied, so a page can be
// prepared here and brought up by Show.
void WebViewClient::Load(std::string_view url) {
  if (url.empty()) {
    Error("The url you want open with webview IsNullOrEmpty");
    return;
  }
  EnsureWebview();
  if (!view) return;
  RegisterPageEvents();
  view->Load(url);
}

void WebViewClient::LoadHTMLString(std::string_view html, std::string_view baseUrl, bool) {
  if (html.empty()) {
    Error("The htmlString you want open with webview IsNullOrEmpty");
    return;
  }
  EnsureWebview();
  if (!view) return;
  RegisterPageEvents();
  view->LoadHtml(html, baseUrl);
}

// The page still counts as showing after this, so ShowOrCreateWebview refuses another page, while
// Show brings the hidden one back.
bool WebViewClient::Hide() {
  if (!view) return false;
  return view->Hide();
}

// Releases the current view even if no page shows, then makes a fresh one ready for the next page.
// The handlers are asked only for a showing page, and a handler that calls Close itself is not
// asked again, because closing is already set.
void WebViewClient::Close() {
  if (!view) {
    Log("Call Close API ,But Has Auto Release By ");
  } else {
    // The handlers detach what they attached for this page (the account pages, the writer of the session
    // cookie) before the next page opens; the page goes whatever they answer.
    if (isShowing && !std::exchange(closing, true)) {
      AskShouldClose();
      closing = false;
    }
    // Tested again because a handler may have released the view while it was being asked.
    if (view) ReleaseWebview();
  }
  EnsureWebview();
}

// Without a view the handler is called at once, inside this call, with code "-1". Otherwise it
// gets the view's result, and only the code "0" counts as success.
void WebViewClient::EvaluateJavaScript(std::string_view script,
                                       std::function<void(WebViewClient&, JSEvaluateResult)> handler) {
  if (!view) {
    if (handler) handler(*this, {.IsOk = false, .ResultCode = "-1", .Extra = "Webview is null"});
    return;
  }
  view->Evaluate(script, [this, handler = std::move(handler)](engine::WebScriptResult result) {
    if (handler)
      handler(*this,
              {.IsOk = result.code == "0", .ResultCode = result.code, .Extra = std::move(result.value)});
  });
}

void WebViewClient::UpdateFrame() {
  if (!view) {
    Warn("Webview is null");
    return;
  }
  if (pauseUpdateFrame) return;
  // A full-screen frame is worked out anew, because the window or orientation may have changed;
  // any other view gets its last frame again.
  if (setting.IsFullScreen) {
    KeepOrientation();
  } else {
    SetFrame(frame);
  }
}

// Holds back UpdateFrame only: opening a page or forcing an orientation still sets the frame. The
// flag belongs to the client, so a release does not clear it.
void WebViewClient::SetPauseUpdateFrame(bool paused) {
  if (!view) return;
  pauseUpdateFrame = paused;
}

void WebViewClient::RePrepareWebview() { EnsureWebview(); }

void WebViewClient::ApplyOverride(const std::optional<OverrideWebviewSetting>& override) {
  // An override replaces the creation setting as a whole. With None in the override the current
  // orientation is kept, even if the setting itself asks for Portrait. Outside full screen neither
  // changes the frame.
  if (override) {
    if (setting.IsFullScreen) {
      if (override->WebviewOrientation == WebviewOrientation::None) {
        KeepOrientation();
      } else {
        ForceOrientation(override->WebviewOrientation);
      }
      // Pages resolve their hosts through the system here, whatever the switch says.
      if (override->IsShowToolBar) Log("EmbeddedToolbar Show ");
    } else {
      Error("Error,ToolBar Only Show in FullScreen Mode");
    }
  } else if (setting.IsFullScreen) {
    if (setting.WebviewOrientation == WebviewOrientation::None) {
      KeepOrientation();
    } else {
      ForceOrientation(setting.WebviewOrientation);
    }
  }
}

// Expects a real orientation: whatever is not LandscapeLeft is laid out as portrait, so callers
// sort out None first. The recorded rotation makes later KeepOrientation calls hold this shape
// until RestoreScreenOrientation.
void WebViewClient::ForceOrientation(WebviewOrientation orientation) {
  const Shared& shared = TheShared();
  bool pageLandscape = orientation == WebviewOrientation::LandscapeLeft;
  Log("NeedChangeOrientation: {0} from {1} to  {2}", GameIsLandscape() != pageLandscape,
      shared.gameOrientation, orientation);
  float longSide = static_cast<float>(shared.longSide), shortSide = static_cast<float>(shared.shortSide);
  if (pageLandscape) {
    SetFrame(OverGame(longSide, shortSide));
    TurnScreen(ScreenRotation::LandscapeLeft);
  } else {
    SetFrame(OverGame(shortSide, longSide));
    TurnScreen(ScreenRotation::Portrait);
  }
}

// Fits the frame to the present orientation without recording a rotation, so it can be repeated at
// any time.
void WebViewClient::KeepOrientation() {
  const Shared& shared = TheShared();
  float longSide = static_cast<float>(shared.longSide), shortSide = static_cast<float>(shared.shortSide);
  if (IsLandscape(CurrentScreenOrientation())) {
    SetFrame(OverGame(longSide, shortSide));
  } else {
    SetFrame(OverGame(shortSide, longSide));
  }
}

void WebViewClient::StartOrientationWatch(bool openedWithUrl) {
  watching = true;
  watchOpenedWithUrl = openedWithUrl;
  // Zero makes the next fixed step check at once instead of waiting for a half-second mark.
  nextWatchTime = 0;
}

void WebViewClient::StopOrientationWatch() { watching = false; }

void WebViewClient::WatchOrientation() {
  if (!watching) return;
  float now = engine::Clock::Time();
  if (now < nextWatchTime) return;
  // Checks fall on multiples of half a second, not half a second after the last one: at 1.3 the
  // next is due at 1.5, and at 1.5 exactly it is due at 2.0.
  nextWatchTime = (std::floor(now / 0.5f) + 1) * 0.5f;
  engine::ScreenOrientation current = CurrentScreenOrientation();
  if (current != lastOrientation) {
    Log(" currentOrientation:{0} newOrientation:{1}", lastOrientation, current);
    lastOrientation = current;
    OnOrientationChangedEvent(*this, current);
    orientationChanged = true;
  }
  // The flag stays set until the view is released, so after the first change the frame is fitted
  // again at each check, which also follows a window that is moved or resized.
  if (orientationChanged) {
    if (watchOpenedWithUrl) {
      Log("Detect has Change Orientation Execute UpdateFrame");
    } else {
      Log("Detect has Changed Orientation Execute UpdateFrame");
    }
    UpdateFrame();
  }
}

bool WebViewClient::AskShouldClose() {
  // The loaded list is a snapshot: handlers added or removed while this runs take effect at the
  // next question.
  auto handlers = shouldClose.load();
  bool answer = true;
  // Every handler runs, since each may have its own page to clean up after, and the last answer
  // counts: false followed by true gives true.
  for (const ShouldCloseHandle& handler : *handlers) answer = (*handler)(*this);
  return answer;
}

// Answers the view when its window wants to close; false keeps the page open. Unlike Close it
// makes no new view afterwards, so the next Show or load does that.
bool WebViewClient::OnShouldClose() {
  if (!shouldClose.load()->empty()) {
    const engine::WebView* asking = view.get();
    bool answer = AskShouldClose();
    Log("External OnWebviewShouldClose callback override flag {0}", answer);
    // A handler that closed the client itself has released this view already, and may have made the next.
    if (view.get() != asking) return true;
    if (!answer) return false;
  }
  ReleaseWebview();
  return true;
}

void WebViewClient::OnMessage(const engine::WebMessage& received) {
  JSMessage message{
      .RawMessage = received.raw, .Scheme = received.scheme, .Path = received.path, .Args = received.args};
  if (auto data = message.Args.find("promote_custom_data"); data != message.Args.end()) {
    try {
      // The decrypted text is added under "data", replacing an argument of that name, and the
      // encrypted one stays. If decryption throws, the message is still delivered, only without
      // the decoded text.
      message.Args["data"] =
          CryptUtil::DecryptAESBase64URL(data->second, KitSettings::Get().webviewCustomDataKey);
    } catch (const std::exception& error) {
      Error("The page's custom data does not decrypt: {}", error.what());
    }
  }
  Log("Webview 收到来自JS的消息 message.Path:{} message.Scheme:{} message.RawMessage:{}", message.Path,
      message.Scheme, LoggableMessage(received));
  // Subscribers get the message with all its values, the raw text included; only the log line
  // above is masked, so they must take the same care when logging.
  OnJSMessageReceived(*this, message);
}

void WebViewClient::ReleaseWebview() {
  Log("Release Webview Start");
  engine::Gamepads::HearInBackground(false);
  // Detached first, so that taking the view down cannot report events or ask the handlers again.
  UnregisterPageEvents();
  RestoreScreenOrientation();
  StopOrientationWatch();
  {
    // Only the reset needs the lock. The caller must not hold it, as EnsureWebview does while it
    // creates a view.
    std::unique_lock writing(creationLock);
    view.reset();
  }
  isShowing = false;
  // Cleared so that the next page's frame is refitted only after a change of its own.
  orientationChanged = false;
  Log("Release Webview End");
}

void WebViewClient::RestoreScreenOrientation() {
  // Only full-screen pages go through ForceOrientation, so otherwise there is no turn to undo. For
  // the two auto orientations the record ends at AutoRotation, and the device's own orientation
  // counts again.
  if (!setting.IsFullScreen) return;
  switch (TheShared().gameOrientation) {
    case GameOrientation::Portrait: TurnScreen(ScreenRotation::Portrait); break;
    case GameOrientation::PortraitAuto:
      TurnScreen(ScreenRotation::Portrait);
      TurnScreen(ScreenRotation::AutoRotation);
      break;
    case GameOrientation::LandscapeLeft: TurnScreen(ScreenRotation::LandscapeLeft); break;
    case GameOrientation::LandscapeAuto:
      TurnScreen(ScreenRotation::LandscapeLeft);
      TurnScreen(ScreenRotation::AutoRotation);
      break;
  }
}

WebViewClient::ShouldCloseHandle WebViewClient::AddOnWebviewShouldClose(ShouldCloseDelegate handler) {
  // Each call makes its own handle, so the same function added twice is asked twice and is removed
  // one handle at a time.
  auto handle = std::make_shared<const ShouldCloseDelegate>(std::move(handler));
  auto current = shouldClose.load();
  std::shared_ptr<const std::vector<ShouldCloseHandle>> next;
  do {
    auto list = std::make_shared<std::vector<ShouldCloseHandle>>(*current);
    list->push_back(handle);
    next = std::move(list);
  } while (!shouldClose.compare_exchange_weak(current, next));
  return handle;
}

void WebViewClient::RemoveOnWebviewShouldClose(const ShouldCloseHandle& handler) {
  auto current = shouldClose.load();
  std::shared_ptr<const std::vector<ShouldCloseHandle>> next;
  do {
    auto list = std::make_shared<std::vector<ShouldCloseHandle>>(*current);
    // Matches the handle's identity, not the function. An unknown or already removed handle erases
    // nothing.
    std::erase(*list, handler);
    next = std::move(list);
  } while (!shouldClose.compare_exchange_weak(current, next));
}

void WebViewClient::CleanCache() { engine::WebView::ClearCache(); }
void WebViewClient::ClearCookies() { engine::WebView::ClearCookies(); }

void WebViewClient::SetWebviewLogState(bool on, int level) {
  TheShared().logLevel = on ? level : 99;
  TheShared().logsOn = on;
  // Info lines go through the kit, so its switch for this module must be set along with logsOn.
  LogUtils::SetLogEnbale(std::string(kLogModule), on);
}

int WebViewClient::GetChromeBigVersionByUA(std::string_view userAgent) {
  static const std::regex pattern(R"(Chrome/(\d+))");
  std::match_results<std::string_view::const_iterator> match;
  // "Chrome/120.0.6099.71" gives 120; a user agent without such a part gives 0, as does a number
  // too large for an int.
  if (!std::regex_search(userAgent.begin(), userAgent.end(), match, pattern)) return 0;
  int version = 0;
  std::string digits = match[1].str();
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
  if (error != std::errc()) return 0;
  Log("Get ChromeBigVersion Success :{0}", version);
  return version;
}

std::string WebViewClient::GetChromeVersionByUA(std::string_view userAgent) {
  // All four parts are required: "Chrome/120.0" gives an empty string here, although
  // GetChromeBigVersionByUA reads 120 from it.
  static const std::regex pattern(R"(Chrome/(\d+\.\d+\.\d+\.\d+))");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(userAgent.begin(), userAgent.end(), match, pattern)) return "";
  std::string version = match[1].str();
  Log("Get ChromeVersion Success :{}", version);
  return version;
}

}  // namespace sdk
