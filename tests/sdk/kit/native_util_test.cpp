#include "sdk/kit/util/native_util.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/host/desktop_host.h"
#include "engine/net/device.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "sdk/kit/config/config_annotations.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/config/sdk_config.h"
#include "sdk/kit/util/camera_capturer.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

class NativeUtilTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Host::Install(
        std::make_unique<engine::DesktopHost>(engine::DesktopHostSettings{.country = "HK"}));
  }
};

TEST_F(NativeUtilTest, IdentifiersComeFromTheHost) {
  const std::string id = NativeUtil::GetAndroidID();
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(NativeUtil::GetUniqueId(), id);
  EXPECT_EQ(NativeUtil::GetIOS_UUID(), "default_device_id");
  EXPECT_EQ(NativeUtil::GetDeviceUniqueIdentifier().size(), 22u);

  // A host that knows only the placeholder leaves the hashed engine identifier.
  NativeUtil::Reset();
  engine::DesktopHost::Installed()->ScriptAnswer("getAndroidID", [](const engine::HostCall&) {
    return engine::HostValue(std::string("default_device_id"));
  });
  EXPECT_EQ(NativeUtil::GetUniqueId(), NativeUtil::GetDeviceUniqueIdentifier());
}

TEST_F(NativeUtilTest, AreasByEachStrategy) {
  using Strategy = AreaDetectUtil::CountryDetectionStrategy;
  EXPECT_TRUE(AreaDetectUtil::IsChina(Strategy::Native));
  EXPECT_FALSE(AreaDetectUtil::IsChinaMainLand(Strategy::Native));
  EXPECT_TRUE(AreaDetectUtil::IsChinaByNativeIOS());
  EXPECT_TRUE(AreaDetectUtil::Detect("hk", true, ""));
  EXPECT_FALSE(AreaDetectUtil::Detect("hk", false, ""));

  engine::DeviceFacts::SetLocale("zh", "CN");
  EXPECT_TRUE(AreaDetectUtil::IsChinaMainLand(Strategy::SystemLanguage));
  EXPECT_TRUE(AreaDetectUtil::IsChinaMainLand(Strategy::CultureInfo));
  engine::DeviceFacts::SetLocale("zh", "TW");
  EXPECT_TRUE(AreaDetectUtil::IsChina(Strategy::SystemLanguage));
  EXPECT_FALSE(AreaDetectUtil::IsChinaMainLand(Strategy::SystemLanguage));
  EXPECT_TRUE(AreaDetectUtil::IsChina(Strategy::CultureInfo));
  engine::DeviceFacts::SetLocale("en", "US");
  EXPECT_FALSE(AreaDetectUtil::IsChina(Strategy::SystemLanguage));
  EXPECT_FALSE(AreaDetectUtil::IsChina(Strategy::CultureInfo));
  engine::DeviceFacts::SetLocale("", "");
}

TEST_F(NativeUtilTest, HostHelpersAnswerWithoutFailing) {
  NativeUtil& util = NativeUtil::Inst();
  EXPECT_EQ(&NativeUtil::Inst(), &util);
  EXPECT_THAT(util.Object().name, testing::StartsWith("(singleton) "));
  // This build has no Google Play agent.
  EXPECT_FALSE(util.callIsGooglePlayServicesAvailable());
  EXPECT_FALSE(util.callIsGooglePlayGamesInstalled());
  EXPECT_TRUE(PermissionUtil::CheckPermissions(
      {std::string(PermissionUtil::AndroidPermissions::CAMERA), "android.permission.RECORD_AUDIO"}));
  EXPECT_EQ(engine::HostText(engine::DesktopHost::Installed()->CallsTo("checkPermissions").at(0).args.at(0)),
            "android.permission.CAMERA;android.permission.RECORD_AUDIO");
  EXPECT_THROW(PermissionUtil::CheckPermissions({}), std::invalid_argument);
  int shots = 0;
  util.OnTakeScreenShot();
  util.OnTakeScreenAction = [&] { ++shots; };
  util.OnTakeScreenShot();
  EXPECT_EQ(shots, 1);
}

TEST_F(NativeUtilTest, ASingletonFoundTwiceKeepsTheFirst) {
  ExpectError("[Singleton] Something went really wrong");
  engine::SceneObject& first = engine::SceneObject::Create("first");
  engine::SceneObject& second = engine::SceneObject::Create("second");
  NativeUtil& found = first.AddComponent<NativeUtil>();
  second.AddComponent<NativeUtil>();
  EXPECT_EQ(&NativeUtil::Inst(), &found);
  EXPECT_EQ(&NativeUtil::Inst(), &found);
  EXPECT_EQ(engine::Scenes::FindComponents<NativeUtil>().size(), 2u);
}

TEST_F(NativeUtilTest, ThreadsThatAskAtOnceShareOneSingleton) {
  constexpr int kThreads = 6;
  std::atomic<bool> go{false};
  std::vector<NativeUtil*> found(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      found[t] = &NativeUtil::Inst();
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(engine::Scenes::FindComponents<NativeUtil>(/*includeInactive=*/true).size(), 1u);
  for (NativeUtil* each : found) EXPECT_EQ(each, &NativeUtil::Inst());
}

TEST_F(NativeUtilTest, WithoutADisplayACaptureIsBlank) {
  const engine::Bitmap picture = CameraCapturer::CaptureCamera({0, 0, 8, 4}, {});
  EXPECT_EQ(picture.width, 8);
  EXPECT_EQ(picture.height, 4);
}

TEST_F(NativeUtilTest, TheHttpDnsAccountComesFromTheSettingsOnly) {
  const auto* toggle =
      SdkConfig::StaticType().FindField("usePDns")->Annotation<ToggleDefaultAppParamAttribute>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_THAT(toggle->KeysAndValues(),
              testing::ElementsAre("accountID", "", "accessKeySecret", "", "accessKeyId", ""));
  KitSettings settings = KitSettings::Get();
  settings.httpDnsAccountId = "10001";
  settings.httpDnsAccessKeySecret = "from-settings";
  KitSettings::Use(settings);
  EXPECT_THAT(toggle->KeysAndValues(), testing::ElementsAre("accountID", "10001", "accessKeySecret",
                                                            "from-settings", "accessKeyId", ""));
  EXPECT_EQ(toggle->GetDeclareCode(),
            R"([ToggleDefaultAppParamAttribute("accountID", "accessKeySecret", "accessKeyId")])");
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

TEST_F(NativeUtilTest, TheDatePickerAnswersOnceOnTheMainThread) {
  std::vector<std::string> picked;
  engine::DesktopHost::Installed()->SetPickedDate(2024, 2, 5);
  NativeUtil::Inst().CallShowDatePicker(
      [&](engine::DateTime date) { picked.push_back(date.Format("yyyy-MM-dd HH:mm")); },
      engine::DateTime::From({.year = 2023, .month = 1, .day = 9}));
  const engine::HostCall call = engine::DesktopHost::Installed()->CallsTo("showDatePicker").at(0);
  // The host counts months from 0.
  EXPECT_EQ(engine::HostInteger(call.args.at(2)), 0);
  // A second answer of the same dialog is dropped.
  engine::Host::Send({NativeUtil::Inst().Object().name, "onDateSet", "2024,2,6"});
  StepSeconds(0.2f);
  EXPECT_THAT(picked, testing::ElementsAre("2024-03-05 00:00"));
}

}  // namespace
}  // namespace sdk
