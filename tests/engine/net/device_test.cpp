#include "engine/net/device.h"

#include "engine/platform/window.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using DeviceFactsTest = EngineTest;

TEST_F(DeviceFactsTest, ReachabilitySwitchesForTestsAndLocaleAndOrientationFollowTheSystemAndTheWindow) {
  EXPECT_TRUE(DeviceFacts::IsNetworkReachable());
  DeviceFacts::SetNetworkReachable(false);
  EXPECT_FALSE(DeviceFacts::IsNetworkReachable());
  DeviceFacts::SetNetworkReachable(std::nullopt);
  EXPECT_TRUE(DeviceFacts::IsNetworkReachable());

  DeviceFacts::SetLocale("ZH", "cn");
  EXPECT_EQ(DeviceFacts::LocaleTag(), "zh-CN");
  DeviceFacts::SetLocale("fa", "");  // A language without a region takes the default one.
  EXPECT_EQ(DeviceFacts::LocaleTag(), "fa-US");
  // The test machine runs in the C locale, which names no language.
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  DeviceFacts::SetLocale("", "");
  EXPECT_EQ(DeviceFacts::Language(), "en");
  EXPECT_EQ(DeviceFacts::Region(), "US");

  EXPECT_EQ(DeviceFacts::Orientation(), ScreenOrientation::Landscape);
  Window::SetResolution({.size = {720, 1280}}, ScreenMode::Windowed);
  EXPECT_EQ(DeviceFacts::Orientation(), ScreenOrientation::Portrait);
}

// What the system's locale names, as the services and the consent's dialogs read it: its two-letter language
// and region, whatever the case, the separator, the encoding or the variant.
TEST(ParseCulture, TakesTheTwoLetterLanguageAndRegionOfALocale) {
  struct Case {
    std::string_view locale;
    std::string_view language;
    std::string_view region;
  };
  for (const Case& each : {
           Case{"en_US.UTF-8", "en", "US"},
           Case{"zh-CN", "zh", "CN"},
           Case{"vi_VN", "vi", "VN"},
           Case{"ZH_tw@pinyin", "zh", "TW"},
           Case{"fr", "fr", "US"},
           Case{"de_DE@euro", "de", "DE"},
           Case{"es_419", "es", "US"},  // a region by number is none
           Case{"fil_PH", "en", "US"},  // no two-letter language
           Case{"C", "en", "US"},
           Case{"POSIX", "en", "US"},
           Case{"C.UTF-8", "en", "US"},
           Case{"", "en", "US"},
       }) {
    const auto [language, region] = ParseCulture(each.locale);
    EXPECT_EQ(language, each.language) << each.locale;
    EXPECT_EQ(region, each.region) << each.locale;
  }
}

}  // namespace
}  // namespace engine
