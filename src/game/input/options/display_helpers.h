#pragma once

#include "engine/platform/window.h"
#include "game/prelude.h"

namespace game {

// One size that the display offers, with its refresh rates in rising order once fetched.
struct ResolutionOption {
  // A refresh rate below 1 (none known) is left out.
  ResolutionOption(int width, int height, int refreshRate);

  Vec2i resolution{};
  std::vector<int32_t> refreshRates;
  int64_t pixels = 0;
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
// Whether the display offers exactly that size at that rate; `resolution` is what to apply. If not,
// `allowFallback` makes it the best that the display does offer. Needs a fetched list.
bool TryGetStandaloneResolution(bool allowFallback, Vec2i size, int refreshRate, DisplayMode& resolution);
void SetStandaloneResolutionInter(ScreenMode screenMode, DisplayMode resolution, int verticalSyncCount);

inline Event<> OnResolutionChanged;

}  // namespace StandaloneHelper

// The frame rates of a phone. A rate of 0 stands for the system's default.
class MobileHelper {
 public:
  virtual ~MobileHelper() = default;

  // The helper of the platform the game runs on, made when first asked for.
  static MobileHelper& Current();

  // Ascending: the display's rate and its whole fractions down to 30, behind a 0 when 30 is not among them.
  virtual std::vector<int> GetFrameRateOptions();
  virtual void SetFrameRate(int rate);

  // What GetFrameRateOptions answers on a display of that rate.
  static std::vector<int> FrameRatesOf(int displayRate);
};

class AndroidHelper : public MobileHelper {};

// Never made here: the game is not built for that phone.
class IosHelper : public MobileHelper {};

}  // namespace game
