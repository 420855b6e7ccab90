#include "game/input/options/display_helpers.h"

namespace game {
namespace {

constexpr float kRatioTolerance = 0.001f;
constexpr int kLowestPhoneRate = 30;
constexpr int kUsualRate = 60;

std::vector<ResolutionOption> resolutions;

bool IsPreferredRatio(Vec2i size) {
  const float ratio = static_cast<float>(size.x) / static_cast<float>(size.y);
  return std::ranges::any_of(StandaloneHelper::PreferredScreenRatios, [ratio](Vec2i preferred) {
    return std::abs(ratio - static_cast<float>(preferred.x) / static_cast<float>(preferred.y)) <
           kRatioTolerance;
  });
}

}  // namespace

bool ResolutionOption::resolutionCompare(const DisplayMode& a, const DisplayMode& b) {
  const int64_t pixelsA = int64_t{a.size.x} * a.size.y, pixelsB = int64_t{b.size.x} * b.size.y;
  return pixelsA != pixelsB ? pixelsA < pixelsB : a.refreshRate < b.refreshRate;
}

const std::vector<ResolutionOption>& StandaloneHelper::ResolutionOptions() { return resolutions; }

void StandaloneHelper::TryFetchResolutionOptions(const std::vector<DisplayMode>& modes) {
  resolutions.clear();
  for (const auto& [size, rate] : modes) {
    if (size.x <= 0 || size.y <= 0) continue;  // A display without a picture, as the offscreen driver's.
    auto option = std::ranges::find(resolutions, size, &ResolutionOption::resolution);
    if (option == resolutions.end()) {
      const bool preferred = IsPreferredRatio(size);
      option = resolutions.insert(option, {.resolution = size, .preferred = preferred});
    }
    option->refreshRates.insert(std::ranges::upper_bound(option->refreshRates, rate), rate);
  }
  std::ranges::stable_sort(resolutions, {}, &ResolutionOption::pixels);
  if (resolutions.empty()) resolutions.push_back({{1920, 1080}, {kUsualRate}});
}

bool StandaloneHelper::TryGetStandaloneResolution(bool allowFallback, DisplayMode& mode) {
  auto option = std::ranges::find(resolutions, mode.size, &ResolutionOption::resolution);
  if (option != resolutions.end() && std::ranges::binary_search(option->refreshRates, mode.refreshRate))
    return true;
  if (!allowFallback || resolutions.empty()) return false;
  if (option == resolutions.end()) {
    const auto preferred =
        std::find_if(resolutions.rbegin(), resolutions.rend(), std::mem_fn(&ResolutionOption::preferred));
    option = std::prev(preferred == resolutions.rend() ? resolutions.end() : preferred.base());
  }
  mode = {option->resolution, option->refreshRates.back()};
  return false;
}

void StandaloneHelper::SetStandaloneResolutionInter(ScreenMode screenMode, DisplayMode resolution,
                                                    bool verticalSync) {
  Window::SetResolution(resolution, screenMode);
  Window::SetVerticalSync(verticalSync);
  Window::SetTargetFrameRate(Window::kDefaultFrameRate);
  OnResolutionChanged();
}

std::vector<int> MobileHelper::GetFrameRateOptions(int displayRate) {
  std::vector<int> rates;
  for (int divisor = 1; displayRate / divisor >= kLowestPhoneRate; ++divisor)
    rates.insert(rates.begin(), displayRate / divisor);
  if (rates.empty()) rates = {kUsualRate};
  if (rates.front() != kLowestPhoneRate) rates.insert(rates.begin(), 0);
  return rates;
}

void MobileHelper::SetFrameRate(int rate) {
  LogInfo("Setting Mobile Refresh Rate {}", rate);
  Window::SetVerticalSync(false);
  Window::SetTargetFrameRate(rate == 0 ? Window::kDefaultFrameRate : rate);
}

}  // namespace game
