#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/maths.h"
#include "engine/reflect/described.h"

namespace engine {

// Saved options hold these numbers.
ENGINE_ENUM(ScreenMode, ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed);

struct DisplayMode {
  Vec2i size{};
  int refreshRate = 0;  // Hertz.

  bool operator==(const DisplayMode&) const = default;
};

// The program's one window. Without a display it keeps what it is told and shows nothing.
class Window {
 public:
  static constexpr Vec2i kFirstSize{1280, 720};
  static constexpr int kDefaultFrameRate = -1;

  // Of its picture, in pixels; never below 1.
  static Vec2i Size();
  static Event<>& OnResized();
  // The part of the picture that nothing covers, in pixels from its lower left corner: on a desktop, what
  // the panels and docks leave of a window that reaches under them. Without a display it keeps what it is
  // told, as a phone's notch would take a strip; a size change lets go of that.
  static Rect SafeArea();
  static void SetSafeArea(Rect pixels);
  // Where the window lies on the desktop, in the desktop's points from its upper left corner; without a
  // window, its size at the origin. Other windows of the program are placed by it.
  static Rect DesktopFrame();

  static ScreenMode Mode();
  static void SetMode(ScreenMode mode);
  // A zero size keeps the window's own. The refresh rate counts only in exclusive full screen.
  static void SetResolution(DisplayMode resolution, ScreenMode mode);

  // Of the display that it is on.
  static std::vector<DisplayMode> DisplayModes();
  static DisplayMode CurrentDisplayMode();
  // The horizontal dots per inch of the window's display; 0 when unknown, as without a window.
  static float Dpi();

  static bool VerticalSync();
  static void SetVerticalSync(bool enabled);
  // Frames never come faster than this. The default is the display's rate.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  static void SetScreenSleepAllowed(bool allowed);
};

// The user's language and region, such as "en_US" or "zh_CN"; empty when the system does not say.
std::string SystemLocale();

// Shows an http, https or mailto address in the user's own program for it. False for anything else.
bool OpenLink(std::string_view url);

}  // namespace engine
