/*
 * Checks how reported display modes become resolution options, how a stored choice is looked up
 * among them, and which frame rates a phone offers. The desktop helpers work on one static list,
 * so each check fetches its modes before it reads or searches that list.
 */
#include "game/input/options/display_helpers.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Listed {
  Vec2i size;
  std::vector<int32_t> rates;
  bool preferred;
  bool operator==(const Listed&) const = default;
};

// Copies the static list out as plain values, so that a whole result can be compared at once.
std::vector<Listed> Fetched(const std::vector<DisplayMode>& modes) {
  StandaloneHelper::TryFetchResolutionOptions(modes);
  std::vector<Listed> listed;
  for (const ResolutionOption& option : StandaloneHelper::ResolutionOptions()) {
    // Widening one factor first makes the product 64-bit, so a large size cannot overflow int.
    EXPECT_EQ(option.pixels, int64_t{option.resolution.x} * option.resolution.y);
    listed.push_back({option.resolution, option.refreshRates, option.preferred});
  }
  return listed;
}

// One entry per size, smallest first, with every rate the display reported for it in rising order; a 16:9
// size is preferred and 16:10 is not; a display that offers nothing with a picture still gets 1920x1080.
TEST(DisplayHelpers, TheDisplaysModesBecomeOneEntryPerSize) {
  // Repeated rates are kept: 1920x1080 reported at 144, 60 and 60 gives {60, 60, 144}.
  EXPECT_EQ(
      Fetched({{{1920, 1080}, 144},
               {{1280, 720}, 60},
               {{1920, 1080}, 60},
               {{1680, 1050}, 60},
               {{1920, 1080}, 60}}),
      (std::vector<Listed>{
          {{1280, 720}, {60}, true}, {{1680, 1050}, {60}, false}, {{1920, 1080}, {60, 60, 144}, true}}));
  const std::vector<Listed> fallback{{{1920, 1080}, {60}, false}};
  EXPECT_EQ(Fetched({}), fallback);
  EXPECT_EQ(Fetched({{{0, 0}, 60}}), fallback) << "the offscreen driver's mode has no picture";
}

// The return value tells only whether the exact size and rate were offered. On a miss with
// fallback, the result is the largest preferred size at its highest rate, or the largest size when
// none is preferred; without fallback it is the request itself.
TEST(DisplayHelpers, AStoredChoiceIsFoundOrFallsBackToTheBestOnOffer) {
  struct Case {
    const char* what;
    std::vector<DisplayMode> modes;
    DisplayMode asked;
    bool fallback;
    bool found;
    DisplayMode result;
  };
  const std::vector<DisplayMode> both{{{1280, 720}, 60}, {{1920, 1080}, 60}, {{1920, 1080}, 144}};
  const std::vector<DisplayMode> noneWide{{{1024, 768}, 60}, {{1280, 1024}, 75}};
  const Case cases[] = {
      {"offered", both, {{1920, 1080}, 60}, true, true, {{1920, 1080}, 60}},
      {"a rate not offered", both, {{1920, 1080}, 75}, true, false, {{1920, 1080}, 144}},
      {"a rate not offered, no fallback", both, {{1920, 1080}, 75}, false, false, {{1920, 1080}, 75}},
      {"a size not offered", both, {{2560, 1440}, 60}, true, false, {{1920, 1080}, 144}},
      {"a size not offered, no fallback", both, {{2560, 1440}, 60}, false, false, {{2560, 1440}, 60}},
      {"no preferred size", noneWide, {{2560, 1440}, 60}, true, false, {{1280, 1024}, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandaloneHelper::TryFetchResolutionOptions(c.modes);
    DisplayMode result{};
    EXPECT_EQ(
        StandaloneHelper::TryGetStandaloneResolution(c.fallback, c.asked.size, c.asked.refreshRate, result),
        c.found);
    EXPECT_EQ(result.size, c.result.size);
    EXPECT_EQ(result.refreshRate, c.result.refreshRate);
  }
}

// Only whole divisions of at least 30 are listed: 120 gives 120, 60, 40 and 30. For 144 they end
// at 36, since 144/5 is 28.8, and the list then starts with 0 instead of 30. A 24 Hz screen gets 0
// and 60.
TEST(DisplayHelpers, APhoneOffersItsRateAndItsFractionsDownToThirty) {
  const std::pair<int, std::vector<int>> cases[] = {{60, {30, 60}},
                                                    {90, {30, 45, 90}},
                                                    {120, {30, 40, 60, 120}},
                                                    {144, {0, 36, 48, 72, 144}},
                                                    {24, {0, 60}}};
  for (const auto& [rate, offered] : cases) EXPECT_EQ(MobileHelper::FrameRatesOf(rate), offered) << rate;
}

}  // namespace
}  // namespace game
