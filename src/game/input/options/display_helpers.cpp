/*
 * Groups a desktop display's modes into one list of sizes with their refresh rates, picks a mode
 * from it, and works out frame rates for phones. TryFetchResolutionOptions fills the shared list
 * that the other desktop functions read, so a fetch has to come before a pick.
 * TryGetStandaloneResolution only computes a mode; SetStandaloneResolutionInter hands one to the
 * window and then tells the listeners. The phone half keeps no list and derives its rates from the
 * current display mode at each call.
 */
#include "game/input/options/display_helpers.h"

namespace game {
namespace {

// Wide enough for sizes that are only nearly 16:9: 1366x768 is 1.7786 against 1.7778 and passes,
// while 1360x768 at 1.7708 does not.
constexpr float kRatioTolerance = 0.001f;
constexpr int kLowestPhoneRate = 30;
constexpr int kUsualRate = 60;

std::vector<ResolutionOption> _resolutions;

bool IsPreferredRatio(Vec2i size) {
  const float ratio = static_cast<float>(size.x) / static_cast<float>(size.y);
  return std::ranges::any_of(StandaloneHelper::PreferredScreenRatios, [ratio](Vec2i preferred) {
    return std::abs(ratio - static_cast<float>(preferred.x) / static_cast<float>(preferred.y)) <
           kRatioTolerance;
  });
}

}  // namespace

ResolutionOption::ResolutionOption(int width, int height, int refreshRate)
    : resolution(width, height), pixels(int64_t{width} * height) {
  // The width is widened to 64 bits before the multiplication above, so the product cannot
  // overflow an int.
  if (refreshRate >= 1) refreshRates.push_back(refreshRate);
}

bool ResolutionOption::resolutionCompare(const DisplayMode& a, const DisplayMode& b) {
  const int64_t pixelsA = int64_t{a.size.x} * a.size.y, pixelsB = int64_t{b.size.x} * b.size.y;
  return pixelsA != pixelsB ? pixelsA < pixelsB : a.refreshRate < b.refreshRate;
}

const std::vector<ResolutionOption>& StandaloneHelper::ResolutionOptions() { return _resolutions; }

void StandaloneHelper::TryFetchResolutionOptions(const std::vector<DisplayMode>& modes) {
  _resolutions.clear();
  for (const auto& [size, rate] : modes) {
    // The offscreen driver lists a mode with no picture; chosen, it would leave the window without one.
    if (size.x <= 0 || size.y <= 0) continue;
    auto option = std::ranges::find(_resolutions, size, &ResolutionOption::resolution);
    if (option == _resolutions.end()) {
      // The 0 leaves the new option without a rate, so that the push below, shared with sizes
      // already listed, adds this mode's rate just once.
      _resolutions.emplace_back(size.x, size.y, 0);
      option = std::prev(_resolutions.end());
      option->preferred = IsPreferredRatio(size);
    }
    option->refreshRates.push_back(rate);
  }
  // The order matters to the readers: the fallback takes the largest size from the back, and each
  // option's last rate is its highest once sorted.
  std::ranges::stable_sort(_resolutions, {}, &ResolutionOption::pixels);
  for (ResolutionOption& option : _resolutions) std::ranges::sort(option.refreshRates);
  if (_resolutions.empty()) _resolutions.emplace_back(1920, 1080, kUsualRate);
}

bool StandaloneHelper::TryGetStandaloneResolution(bool allowFallback, Vec2i size, int refreshRate,
                                                  DisplayMode& resolution) {
  // The request is written out first, so without a fallback the caller gets it back unchanged
  // along with the false.
  resolution = {size, refreshRate};
  auto option = std::ranges::find(_resolutions, size, &ResolutionOption::resolution);
  if (option != _resolutions.end()) {
    if (std::ranges::find(option->refreshRates, refreshRate) != option->refreshRates.end()) return true;
    if (allowFallback) resolution.refreshRate = option->refreshRates.back();
    return false;
  }
  if (!allowFallback) return false;
  // Searching from the back finds the largest preferred size. With 1280x720, 1920x1080 and
  // 2560x1080 listed, a request for 800x600 gives 1920x1080 at its highest rate, though 2560x1080
  // has more pixels.
  const auto preferred =
      std::find_if(_resolutions.rbegin(), _resolutions.rend(), std::mem_fn(&ResolutionOption::preferred));
  // The base of a reverse iterator lies one past its element, so stepping back lands on the match,
  // or on the largest size when none is preferred.
  option = std::prev(preferred == _resolutions.rend() ? _resolutions.end() : preferred.base());
  resolution = {option->resolution, option->refreshRates.back()};
  return false;
}

void StandaloneHelper::SetStandaloneResolutionInter(ScreenMode screenMode, DisplayMode resolution,
                                                    int verticalSyncCount) {
  Window::SetResolution(resolution, screenMode);
  Window::SetVerticalSync(verticalSyncCount > 0);
  Window::SetTargetFrameRate(Window::kDefaultFrameRate);
  OnResolutionChanged();
}

MobileHelper& MobileHelper::Current() {
  static const std::unique_ptr<MobileHelper> current = std::make_unique<AndroidHelper>();
  return *current;
}

std::vector<int> MobileHelper::GetFrameRateOptions() {
  return FrameRatesOf(Window::CurrentDisplayMode().refreshRate);
}

std::vector<int> MobileHelper::FrameRatesOf(int displayRate) {
  std::vector<int> rates;
  // A 120 display gives 30, 40, 60, 120. A 144 display stops at 144 / 5 = 28 and gives 36, 48, 72,
  // 144, to which a leading 0 is added below.
  for (int divisor = 1; displayRate / divisor >= kLowestPhoneRate; ++divisor)
    rates.insert(rates.begin(), displayRate / divisor);
  if (rates.empty()) rates = {kUsualRate};
  if (std::ranges::find(rates, kLowestPhoneRate) == rates.end()) rates.insert(rates.begin(), 0);
  return rates;
}

void MobileHelper::SetFrameRate(int rate) {
  LogInfo("Setting Mobile Refresh Rate {}", rate);
  Window::SetVerticalSync(false);
  Window::SetTargetFrameRate(rate == 0 ? Window::kDefaultFrameRate : rate);
}

}  // namespace game
