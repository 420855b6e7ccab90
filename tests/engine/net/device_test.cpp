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

}  // namespace
}  // namespace engine
