#include "engine/platform/window.h"

#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/sdl_bridge.h"
#include "engine/render/graphics.h"

namespace engine {
namespace {

constexpr DisplayMode kAssumedDisplay{{1920, 1080}, 60};
constexpr int kStencilBits = 8;
// What a window shows from the moment it opens until its first frame, which waits for the driver to build
// that frame's programs: the backdrop of the menus, rather than black.
constexpr Color kOpeningColor{10 / 255.0f, 13 / 255.0f, 22 / 255.0f, 1};  // #0a0d16
// Vertical sync sets the pace where it works. The limiter stays a little ahead of it, for where it does not.
constexpr double kLimiterLead = 1.05;

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Vec2i size = Window::kFirstSize;
  ScreenMode mode = ScreenMode::Windowed;
  bool verticalSync = true;
  int targetFrameRate = Window::kDefaultFrameRate;
  int displayRate = kAssumedDisplay.refreshRate;
  std::optional<Rect> toldSafeArea;
  Event<> onResized;
} state;

void SetSize(Vec2i pixels) {
  Graphics::SetScreenSize(pixels);
  pixels = glm::max(pixels, 1);
  if (std::exchange(state.size, pixels) == pixels) return;
  state.toldSafeArea.reset();
  state.onResized();
}

Rect WholeWindow() { return {0, 0, static_cast<float>(state.size.x), static_cast<float>(state.size.y)}; }

// What the display's usable area leaves of the window, turned from the desktop's points, downwards, into
// the picture's pixels, upwards.
Rect UsablePartOfWindow() {
  const int display = SDL_GetWindowDisplayIndex(state.window);
  SDL_Rect usable;
  Vec2i at, points;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return WholeWindow();
  SDL_GetWindowPosition(state.window, &at.x, &at.y);
  SDL_GetWindowSize(state.window, &points.x, &points.y);
  if (points.x <= 0 || points.y <= 0) return WholeWindow();
  const Vec2 low = glm::max(Vec2(usable.x, usable.y) - Vec2(at), Vec2(0));
  const Vec2 high = glm::min(Vec2(usable.x + usable.w, usable.y + usable.h) - Vec2(at), Vec2(points));
  if (high.x <= low.x || high.y <= low.y) return WholeWindow();  // off the display: nothing to go by
  const Vec2 scale = Vec2(state.size) / Vec2(points);
  return Rect::FromMinMax(Vec2(low.x, points.y - high.y) * scale, Vec2(high.x, points.y - low.y) * scale);
}

// The offscreen driver gives a window a drawing surface of the size it was made with, and never resizes it.
// So a new window of the new size takes over the context.
void RemakeOffscreenWindow(Vec2i pixels) {
  if (!Application::Config().offscreen || !state.context) return;
  SDL_Window* remade = SDL_CreateWindow(Application::Config().name.c_str(), 0, 0, pixels.x, pixels.y,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!remade || SDL_GL_MakeCurrent(remade, state.context) != 0) {
    if (remade) SDL_DestroyWindow(remade);
    SDL_GL_MakeCurrent(state.window, state.context);
    return LogWarning("The offscreen window keeps its size: {}", SDL_GetError());
  }
  SDL_DestroyWindow(std::exchange(state.window, remade));
}

void MeasureWindow() {
  Vec2i pixels;
  SDL_GL_GetDrawableSize(state.window, &pixels.x, &pixels.y);
  state.displayRate = Window::CurrentDisplayMode().refreshRate;
  SetSize(pixels);
}

DisplayMode ModeOf(const SDL_DisplayMode& mode) {
  return {{mode.w, mode.h}, mode.refresh_rate > 0 ? mode.refresh_rate : kAssumedDisplay.refreshRate};
}

[[noreturn]] void FailToOpen(std::string_view what) {
  throw StartupError(fmt::format("{} ({})", what, SDL_GetError()));
}

void StartSdl(bool offscreen) {
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");  // Face buttons by place, not by letter.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) FailToOpen("there is no display to open a window on");
  // SDL falls back on this driver silently, which would leave the player with a game that nobody can see.
  if (!offscreen && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
      !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    throw StartupError("there is no display to open a window on");
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) LogWarning("No gamepads: {}", SDL_GetError());
  SDL_StopTextInput();
}

// Mesa's software renderer paints with a thread for each processor, beside the game's own and the display's.
// Measured in a level on 15 processors under a load of 50 to 60, a frame took 6 to 9 % less processor time
// with 2 to 8 threads than with 15, and at a light load 8 still kept 60 frames a second. Fewer cost less
// again, for every picture of a frame wakes them all for a few tiles each, but hold too few frames: with 3, a
// walking level took 0.031 to 0.036 core-seconds a frame at 54 to 61 frames a second, against 0.035 to 0.036
// at 63 with 7. A graphics card's driver reads nothing of this, and a player's own setting stands.
void ShareProcessorsWithTheSoftwareRenderer() {
  constexpr unsigned kMostThreads = 8;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMostThreads);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), /*overwrite=*/0);
}

void OpenWindow(const ApplicationConfig& config) {
  ShareProcessorsWithTheSoftwareRenderer();
  StartSdl(config.offscreen);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
  state.window =
      SDL_CreateWindow(config.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, state.size.x,
                       state.size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!config.offscreen) WatchForLostDisplay(state.window);
  if (state.window) state.context = SDL_GL_CreateContext(state.window);
  if (state.context && !config.offscreen) {
    Graphics::ClearScreen(kOpeningColor);
    SDL_GL_SwapWindow(state.window);
  }
  if (!state.context || !Graphics::Start())
    FailToOpen("this game needs OpenGL ES 3, which the graphics driver does not offer");
  Window::SetVerticalSync(state.verticalSync);
  MeasureWindow();
}

void CloseWindow() {
  Graphics::Stop();
  CloseGamepads();
  FreeCursors();
  // Without its display the window cannot be taken down: SDL would wait for ever on the display's word that
  // it has gone. The program is ending, which lets go of it all.
  if (!DisplayWasLost()) {
    if (state.context) SDL_GL_DeleteContext(state.context);
    if (state.window) SDL_DestroyWindow(state.window);
    SDL_Quit();
  }
  state = {};
}

void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: Graphics::Invalidate(); return MeasureWindow();
    case SDL_WINDOWEVENT_EXPOSED: return Graphics::Invalidate();
    case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return Application::SetPaused(false);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocused(false);
  }
}

void PollEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    switch (event.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
      case SDL_APP_WILLENTERBACKGROUND: Application::SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(false); break;
      default: ReportInputEvent(event), ReportGamepadEvent(event);
    }
  }
}

}  // namespace

// Opens the window, feeds the devices from it, and shows each frame at the right pace.
class WindowSystem final : public System {
 public:
  void Start() override {
    if (Application::IsHeadless()) return SetSize(state.size);
    try {
      OpenWindow(Application::Config());
      // Until the first picture is shown, the pictures it needs are read while the rest of it is made.
      if (!Application::Config().offscreen) Texture::SetReadingAhead(true);
    } catch (...) {
      CloseWindow();
      throw;
    }
  }

  void Run(Stage stage) override {
    if (stage == Stage::Input) {
      if (state.window) PollEvents();
      InjectInput::BeginFrame();
      Gamepads::Sample();
    } else if (stage == Stage::Present && state.window && !Application::Config().offscreen) {
      // A frame that painted nothing new keeps the last picture up, which costs a software renderer nothing.
      const bool painted = Graphics::FramePainted();
      if (painted) SDL_GL_SwapWindow(state.window);
      CountFrames(painted);
      if (!std::exchange(shownOnce, true)) {
        Texture::SetReadingAhead(false);
        const std::chrono::duration<double, std::milli> took = SteadyClock::now() - kProcessStart;
        LogInfo("The first frame was shown {:.0f} ms after the program started", took.count());
      }
      KeepPace();
    }
  }

  void Stop() override {
    Texture::SetReadingAhead(false);
    InjectInput::Reset();
    Gamepads::Reset();
    CloseWindow();
  }

 private:
  using SteadyClock = std::chrono::steady_clock;
  // Taken while the program's statics are made, before main runs.
  static inline const SteadyClock::time_point kProcessStart = SteadyClock::now();
  bool shownOnce = false;

  void KeepPace() {
    const double ownRate = state.displayRate * (state.verticalSync ? kLimiterLead : 1);
    const std::chrono::duration<double> frame(1 /
                                              (state.targetFrameRate > 0 ? state.targetFrameRate : ownRate));
    pacer.Wait(frame);
  }

  // For whoever measures the game's pace: how many frames it ran and painted, told every few seconds among
  // the informative lines of the log.
  void CountFrames(bool painted) {
    constexpr std::chrono::seconds kCountedSpan(5);
    const SteadyClock::time_point now = SteadyClock::now();
    if (framesRun == 0) countedSince = now;
    ++framesRun;
    framesPainted += painted ? 1 : 0;
    const std::chrono::duration<double> counted = now - countedSince;
    if (counted < kCountedSpan) return;
    LogInfo("Frames in the last {:.1f} s: {:.1f} a second run, {:.1f} painted", counted.count(),
            (framesRun - 1) / counted.count(), (framesPainted - (painted ? 1 : 0)) / counted.count());
    framesRun = framesPainted = 0;
    CountFrames(painted);
  }

  SteadyClock::time_point countedSince;
  int framesRun = 0;
  int framesPainted = 0;

  FramePacer pacer;
};

ENGINE_SYSTEM(WindowSystem, 0);

SDL_Window* NativeWindow() { return state.window; }

Vec2i Window::Size() { return state.size; }
Event<>& Window::OnResized() { return state.onResized; }

Rect Window::DesktopFrame() {
  Vec2i at{0, 0}, points = state.size;
  if (state.window) {
    SDL_GetWindowPosition(state.window, &at.x, &at.y);
    SDL_GetWindowSize(state.window, &points.x, &points.y);
  }
  if (points.x <= 0 || points.y <= 0) points = state.size;
  return {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(points.x),
          static_cast<float>(points.y)};
}

Rect Window::SafeArea() {
  if (!state.window || Application::Config().offscreen) return state.toldSafeArea.value_or(WholeWindow());
  // Panels give way to a window that fills the screen.
  if (state.mode != ScreenMode::Windowed && state.mode != ScreenMode::MaximizedWindow) return WholeWindow();
  return UsablePartOfWindow();
}

void Window::SetSafeArea(Rect pixels) { state.toldSafeArea = pixels; }
ScreenMode Window::Mode() { return state.mode; }
void Window::SetMode(ScreenMode mode) { SetResolution({}, mode); }

void Window::SetResolution(DisplayMode resolution, ScreenMode mode) {
  const bool resize = resolution.size.x > 0 && resolution.size.y > 0;
  const bool wasWindowed = std::exchange(state.mode, mode) == ScreenMode::Windowed;
  if (!state.window) return SetSize(resize ? resolution.size : state.size);

  if (mode == ScreenMode::ExclusiveFullScreen) {
    const DisplayMode wanted = resize ? resolution : CurrentDisplayMode();
    const SDL_DisplayMode native{0, wanted.size.x, wanted.size.y, wanted.refreshRate, nullptr};
    SDL_SetWindowDisplayMode(state.window, &native);
    SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN);
  } else if (mode == ScreenMode::FullScreenWindow) {
    SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(state.window, 0);
    if (mode == ScreenMode::MaximizedWindow) {
      SDL_MaximizeWindow(state.window);
    } else if (resize && (resolution.size != state.size || !wasWindowed)) {
      SDL_RestoreWindow(state.window);
      SDL_SetWindowSize(state.window, resolution.size.x, resolution.size.y);
      RemakeOffscreenWindow(resolution.size);
      SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  MeasureWindow();
}

std::vector<DisplayMode> Window::DisplayModes() {
  std::vector<DisplayMode> modes;
  if (!state.window) return modes;
  const int display = SDL_GetWindowDisplayIndex(state.window);
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode native;
    if (SDL_GetDisplayMode(display, i, &native) != 0) continue;
    // SDL lists a mode once for each pixel format.
    if (std::ranges::find(modes, ModeOf(native)) == modes.end()) modes.push_back(ModeOf(native));
  }
  return modes;
}

DisplayMode Window::CurrentDisplayMode() {
  SDL_DisplayMode native;
  const bool known =
      state.window && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(state.window), &native) == 0;
  return known ? ModeOf(native) : kAssumedDisplay;
}

float Window::Dpi() {
  float horizontal = 0;
  if (!state.window ||
      SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(state.window), nullptr, &horizontal, nullptr) != 0)
    return 0;
  return horizontal;
}

bool Window::VerticalSync() { return state.verticalSync; }

void Window::SetVerticalSync(bool enabled) {
  state.verticalSync = enabled;
  if (state.context) SDL_GL_SetSwapInterval(enabled);
}

int Window::TargetFrameRate() { return state.targetFrameRate; }
void Window::SetTargetFrameRate(int framesPerSecond) { state.targetFrameRate = framesPerSecond; }

void Window::SetScreenSleepAllowed(bool allowed) {
  if (state.window) allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

std::string SystemLocale() {
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(), SDL_free);
  if (!locales || !locales->language) return {};
  return locales->country ? fmt::format("{}_{}", locales->language, locales->country) : locales->language;
}

bool OpenLink(std::string_view url) {
  const bool allowed =
      url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
  return allowed && state.window && !Application::Config().offscreen &&
         SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace engine
