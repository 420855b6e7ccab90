#pragma once

#include "engine/platform/window.h"
#include "game/prelude.h"

namespace game {

// One size that the display offers, with its refresh rates in rising order.
struct ResolutionOption {
  int64_t pixels() const { return int64_t{resolution.x} * resolution.y; }

  Vec2i resolution{};
  std::vector<int> refreshRates{};
  bool preferred = false;  // Its shape is one of the preferred ratios.

  // Two of the display's modes, the fewer pixels first and then the slower refresh.
  static bool resolutionCompare(const DisplayMode& a, const DisplayMode& b);
};

// The resolutions of a desktop display.
namespace StandaloneHelper {

inline constexpr Vec2i PreferredScreenRatios[] = {{16, 9}};

// From the smallest up. Empty before the first fetch; never empty after it.
const std::vector<ResolutionOption>& ResolutionOptions();
void TryFetchResolutionOptions(const std::vector<DisplayMode>& modes = Window::DisplayModes());
// Whether the display offers exactly that. If not, `allowFallback` makes `mode` the best that it does offer.
bool TryGetStandaloneResolution(bool allowFallback, DisplayMode& mode);
void SetStandaloneResolutionInter(ScreenMode screenMode, DisplayMode resolution, bool verticalSync);

inline Event<> OnResolutionChanged;

}  // namespace StandaloneHelper

// The frame rates of a phone. A rate of 0 stands for the system's default.
namespace MobileHelper {
std::vector<int> GetFrameRateOptions(int displayRate = Window::CurrentDisplayMode().refreshRate);
void SetFrameRate(int rate);
}  // namespace MobileHelper

}  // namespace game
