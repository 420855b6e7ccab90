#include "engine/host/desktop_host.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "engine/core/log.h"
#include "engine/core/protected_store.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace engine {

// Keeps what the host sent to its object.
class HostListener final : public Component, public HostReceiver {
  ENGINE_CLASS(HostListener)

  bool ReceiveHostMessage(std::string_view message, const std::string& text) override {
    heard.push_back(fmt::format("{}({})", message, text));
    return true;
  }

  std::vector<std::string> heard;
};

ENGINE_DESCRIBE(HostListener) { type.Base<Component>(); }

namespace {

using testing::ElementsAre;

class DesktopHostTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Host::Install(std::make_unique<DesktopHost>());
  }

  static DesktopHost& Stand() { return *DesktopHost::Installed(); }
  static HostValue Static(const std::string& className, std::string_view method,
                          HostAccess access = HostAccess::Call) {
    return Host::Get().Call(HostTarget::Class(className), method, {}, access);
  }
  static HostValue Activity(std::string_view method, std::vector<HostValue> args = {}) {
    return Host::Get().Call(HostTarget::Of(DesktopHost::kActivity), method, std::move(args));
  }
  static HostListener& Listen(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    Scenes::KeepAcrossLoads(object);
    return object.AddComponent<HostListener>();
  }
};

TEST_F(DesktopHostTest, AnswersArriveInALaterFrameInTheOrderSent) {
  HostListener& hub = Listen("AgentHub");
  SceneObject& child = SceneObject::Create("Agent_0", &hub.GetTransform());
  HostListener& agent = child.AddComponent<HostListener>();
  Host::Send({"AgentHub", "first", "1"});
  Host::Send({"AgentHub/Agent_0", "second", "2"});
  Host::Send({"AgentHub", "third", "3"});
  Host::Send({"Nowhere/At/All", "lost", ""});
  Host::Send({"Later", "kept", ""}, 0, /*keepUntilReceived=*/true);
  Host::DeliverAnswers();
  EXPECT_TRUE(hub.heard.empty());
  Step(1);
  EXPECT_THAT(hub.heard, ElementsAre("first(1)", "third(3)"));
  EXPECT_THAT(agent.heard, ElementsAre("second(2)"));
  // The object that a kept answer waits for comes later.
  HostListener& later = Listen("Later");
  Step(1);
  EXPECT_THAT(later.heard, ElementsAre("kept()"));

  Host::Send({"AgentHub", "later", ""}, 1.0f);
  StepSeconds(0.5f);
  EXPECT_EQ(hub.heard.size(), 2u);
  StepSeconds(0.6f);
  EXPECT_EQ(hub.heard.back(), "later()");
}

TEST_F(DesktopHostTest, AFrameWithoutAnswersAllocatesNothing) {
  Host::DeliverAnswers();
  EXPECT_EQ(CountAllocations([] { Host::DeliverAnswers(); }), 0);
}

TEST_F(DesktopHostTest, HelpersAnswerAsTheDesktopHas) {
  EXPECT_EQ(HostObjectOf(Static(std::string(kHostPlayerClass), "currentActivity", HostAccess::GetField)),
            DesktopHost::kActivity);
  EXPECT_GT(HostInteger(Static("android.os.Build$VERSION", "SDK_INT", HostAccess::GetField)), 25);
  const HostObject locale = HostObjectOf(Static("java.util.Locale", "getDefault"));
  EXPECT_EQ(HostText(Host::Get().Call(HostTarget::Of(locale), "getCountry", {})), "US");
  EXPECT_TRUE(HostFlag(Host::Get().Call(HostTarget::Class("com.velkarosdk.sdkbridge.util.PermissionUtil"),
                                        "checkPermissions", {std::string("android.permission.CAMERA")})));
  EXPECT_THROW(Static("com.velkaro.sdk.agent.GooglePlaySpecialAgent", "isGooglePlayServicesAvailable"),
               HostError);
  EXPECT_FALSE(HostFlag(Static("com.velkarosdk.sdkbridge.util.LogcatUtil", "canReadFromLogcat")));
  EXPECT_EQ(Static("com.velkarosdk.sdkbridge.util.ScreenShotUtil", "Init"), HostValue());
  EXPECT_EQ(HostInteger(Static("com.velkaro.sdk.wrapper.Consent", "GetGDPRState")), -1);
  EXPECT_EQ(HostInteger(Static("com.velkaro.sdk.wrapper.FaceBook", "GetMetaLDU")), -1);

  const HostObject folder = HostObjectOf(Activity("getFilesDir"));
  EXPECT_EQ(HostText(Host::Get().Call(HostTarget::Of(folder), "toString", {})),
            (DataDir() / "host").string());
  Host::Get().Release(folder);
  EXPECT_THROW(Host::Get().Call(HostTarget::Of(folder), "toString", {}), HostError);

  // Name resolution asks from its own thread, and is told to resolve as the system does.
  std::string resolved = "unset";
  std::thread([&] {
    resolved = HostText(Host::Get().Call(HostTarget::Class("com.velkaro.sdk.httpdns.HttpDnsWrapper"),
                                         "getIPsV4ByHost", {std::string("api.example")}));
  }).join();
  EXPECT_EQ(resolved, "");
  EXPECT_EQ(Stand().CallsTo("getIPsV4ByHost").size(), 1u);
}

TEST_F(DesktopHostTest, TheDeviceIdIsTheInstallsOwnAndNeverLogged) {
  std::vector<std::string> logged;
  OnLog().Subscribe([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
  const std::string id = HostText(Activity("getAndroidID"));
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(HostText(Static("engine.host.HostActivity", "getAndroidID")), id);
  // The same install keeps it; another install has its own.
  Host::Install(std::make_unique<DesktopHost>());
  EXPECT_EQ(HostText(Activity("getAndroidID")), id);
  Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings{.filesDir = DataDir() / "other"}));
  EXPECT_NE(HostText(Activity("getAndroidID")), id);

  for (const std::string& line : logged) EXPECT_THAT(line, testing::Not(testing::HasSubstr(id)));
  struct stat status{};
  ASSERT_EQ(::stat(ProtectedStore(DataDir() / "host" / "device").File().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(DesktopHostTest, DialogsAnswerOnce) {
  HostListener& native = Listen("NativeAgent");
  HostListener& form = Listen("Form");
  Activity("showExitDialog", {std::string("bye")});
  Activity("showDatePicker", {std::string("Form"), int64_t{2024}, int64_t{0}, int64_t{31}});
  Stand().SetPickedDate(2024, 2, 5);
  Activity("showDatePicker", {std::string("Form"), int64_t{2020}, int64_t{0}, int64_t{1}});
  Step(1);
  EXPECT_THAT(native.heard, ElementsAre("recvConfirmExit(bye)"));
  EXPECT_THAT(form.heard, ElementsAre("onDateSet(2024,0,31)", "onDateSet(2024,2,5)"));
}

TEST_F(DesktopHostTest, RecordsEveryCallAndLetsAScriptAnswer) {
  Stand().ScriptAnswer("callGetGameVersion", [](const HostCall& call) -> std::optional<HostValue> {
    if (call.target.object != DesktopHost::kActivity) return std::nullopt;
    return std::string("scripted");
  });
  Activity("callSetGameVersion", {std::string("2.0")});
  EXPECT_EQ(HostText(Activity("callGetGameVersion")), "scripted");
  EXPECT_EQ(Stand().GameVersion(), "2.0");
  Stand().ClearScripts();
  EXPECT_EQ(HostText(Activity("callGetGameVersion")), "2.0");
  const std::vector<HostCall> calls = Stand().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "callSetGameVersion");
  EXPECT_EQ(HostText(calls[0].args.at(0)), "2.0");
  Stand().ClearCalls();
  EXPECT_TRUE(Stand().Calls().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(DesktopHostTest, ADistributionSetsTheHostUp) {
  const Path folder = DataDir() / "streaming";
  ASSERT_FALSE(
      WriteFileAtomically(folder / "desktop_host.json", R"({"channelId": 1200, "privacySwitch": true})"));
  ASSERT_FALSE(WriteFileAtomically(folder / "protocols.json", R"({"agreements": []})"));
  Host::Install(std::make_unique<DesktopHost>(DesktopHostSettings::OfDistribution(folder)));
  EXPECT_EQ(HostText(Activity("callGetChannelId")), "1200");
  EXPECT_EQ(HostText(Activity("callGetProtocolsJson")), R"({"agreements": []})");
  EXPECT_TRUE(Stand().Settings().privacySwitch);
  EXPECT_EQ(DesktopHostSettings::OfDistribution(DataDir() / "none").channelId, 0);
}

}  // namespace
}  // namespace engine
