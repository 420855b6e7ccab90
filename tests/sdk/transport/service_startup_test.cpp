// The online start-up against the peer, as the game's bridge will run it: the facade on the distribution
// that the peer writes, the identity on every request, the server time or the device's, the consent, and a
// refusal in the host's consent dialog ending the program with status 2.
#include "sdk/transport/core/service_startup.h"

#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/host/desktop_host.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/service_fixture.h"
#include "service_peer/distribution.h"

namespace sdk {
namespace {

using std::chrono::milliseconds;

class ServiceStartupTest : public ServiceTest {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    distro = StreamingAssetsFolder("distro");
    config.streamingAssetsDir = distro;
    config.checkServices = checkServices;
  }
  void SetUp() override {
    ServiceTest::SetUp();
    // Before the first frame, which starts the hub of a distribution.
    StageDistribution(distro);
    engine::Host::Install(
        std::make_unique<engine::DesktopHost>(engine::DesktopHostSettings{.privacySwitch = privacySwitch}));
  }
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(distro, ignored);
  }

  static void SwitchPrivacyOn() {
    GameConfig* config = SdkConfigManager::gameConfig();
    ASSERT_TRUE(config && config->Distro.AdditionalRules);
    config->Distro.AdditionalRules->ShowPrivacyPolicy = true;
  }

  ServiceStartupOutcome RunStartup(double seconds = 30) {
    const auto run = ServiceStartup::Run();
    EXPECT_TRUE(Finish(run, seconds));
    return run.Result();
  }

  engine::Path distro;
  bool checkServices = false;
  bool privacySwitch = false;
};

TEST_F(ServiceStartupTest, StartsOnThePeerWithTheIdentityAndTheServersTime) {
  Peer().SetClock(std::chrono::system_clock::time_point(milliseconds(1'900'000'000'000)));
  const ServiceStartupOutcome outcome = RunStartup();
  ASSERT_TRUE(outcome.ok) << outcome.failure;
  EXPECT_FALSE(outcome.deviceTime);
  EXPECT_EQ(outcome.serverTime.ToCalendar().year, 2030);
  EXPECT_TRUE(outcome.consent.isOK);

  VelkaroService& sdk = VelkaroService::GetSdk();
  EXPECT_EQ(sdk.HttpClient()->Timeout(), std::chrono::seconds(10));
  EXPECT_EQ(sdk.HttpClient(), sdk.Core->HttpClient());
  ASSERT_TRUE(sdk.Agreement);
  const auto requests = Peer().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/Time/UtcNow");
  EXPECT_EQ(requests[0].Header("x-game-id"), SdkConfigManager::gameConfig()->Id);
  EXPECT_EQ(requests[0].Header("x-distro-id"), SdkConfigManager::gameConfig()->Distro.Id);
  EXPECT_TRUE(requests[0].Header("x-sdk-version"));

  // Every later bootstrap is the same facade.
  const auto again = VelkaroService::Bootstrap(SystemLanguage::English);
  ASSERT_TRUE(Finish(again));
  EXPECT_EQ(again.Result(), &sdk);
}

TEST_F(ServiceStartupTest, AServerThatStallsItsTimeLeavesTheDevicesAfterFiveSeconds) {
  // The answer comes so late that even a loaded machine gives up on it first.
  Peer().QueueFault("/Time/UtcNow", {.delay = milliseconds(20000)});
  const auto started = std::chrono::steady_clock::now();
  const ServiceStartupOutcome outcome = RunStartup();
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(outcome.ok) << outcome.failure;
  EXPECT_TRUE(outcome.deviceTime);
  EXPECT_GE(took, std::chrono::seconds(5));
  EXPECT_LT(took, std::chrono::seconds(15));
}

class ConsentRefusedTest : public ServiceStartupTest {
 protected:
  ConsentRefusedTest() { checkServices = privacySwitch = true; }
};

TEST_F(ConsentRefusedTest, TheHostAsksAndARefusalEndsTheProgramWithStatusTwo) {
  engine::DesktopHost::Installed()->SetPrivacyRefused(true);
  SwitchPrivacyOn();
  ExpectError("InitFailed: the privacy policy was refused");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!engine::Application::HasQuit() && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(milliseconds(1));
  }
  ASSERT_TRUE(engine::Application::HasQuit());
  EXPECT_EQ(engine::Application::ExitStatus(), engine::Application::kExitStartFailed);
  // The consent itself went on as the host's: the agreements were read from it.
  EXPECT_FALSE(engine::DesktopHost::Installed()->CallsTo("callGetProtocolsJson").empty());
}

class ConsentGivenTest : public ServiceStartupTest {
 protected:
  ConsentGivenTest() { privacySwitch = true; }
};

TEST_F(ConsentGivenTest, WithThePrivacySwitchOnTheAgreementsComeFromTheHost) {
  SwitchPrivacyOn();
  const ServiceStartupOutcome outcome = RunStartup();
  ASSERT_TRUE(outcome.ok) << outcome.failure;
  EXPECT_EQ(outcome.consent.extra, "安卓原生");
  EXPECT_TRUE(PrivacyViewManager::Instance().HasReady());
  EXPECT_TRUE(PrivacyViewManager::Instance().GetAssetJObject());
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

TEST_F(ServiceStartupTest, TheFacadeSwitchesTheRealNameGatewayAndReplacesHeaders) {
  VelkaroService::Deployment = {.realNameGateway = "https://realname.example",
                                .internalRealNameGateway = "https://realname.internal",
                                .internalDomainSuffix = Peer().MakerDomain()};
  std::string gateway;
  VelkaroService::Hooks().realName = [&gateway](VelkaroService&, const std::string& url) { gateway = url; };
  std::vector<std::string> languages;
  VelkaroService::Hooks().hasLanguage = [](const std::string& name) { return name != "ChineseTraditional"; };
  VelkaroService::Hooks().setLanguage = [&languages](const std::string& name) { languages.push_back(name); };
  ASSERT_TRUE(ServiceStartup::InstallSettings());
  const auto booted = VelkaroService::Bootstrap(SystemLanguage::English);
  // The second call made before any wait finds the first facade.
  const auto second = VelkaroService::Bootstrap(SystemLanguage::Chinese);
  ASSERT_TRUE(Finish(booted));
  ASSERT_TRUE(Finish(second));
  VelkaroService& sdk = *booted.Result();
  EXPECT_EQ(second.Result(), &sdk);

  sdk.AddRealNameIntegration();
  EXPECT_EQ(gateway, "https://realname.internal");

  // The key-value save shares the facade's client, its identity and token, and packs what it sends.
  sdk.AddSaveIntegration();
  ASSERT_TRUE(sdk.Save);
  EXPECT_EQ(sdk.Save->HttpClient(), sdk.HttpClient());
  EXPECT_TRUE(sdk.Save->EnableRequestCompression);

  sdk.AddContext("x-extra", "one");
  sdk.AddContext("x-extra", "two");
  EXPECT_THAT(sdk.HttpClient()->DefaultHeaders().Values("x-extra"), testing::ElementsAre("two"));

  sdk.SwitchCoreLanguage(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(sdk.Core->Context->GameLang(), "ChineseSimplified");
  EXPECT_THAT(languages, testing::ElementsAre("Chinese"));
}

// A configuration that does not read ends the bootstrap's task with the error, and no facade is kept.
TEST_F(ServiceStartupTest, AConfigurationThatDoesNotReadFailsTheBootstrapsTask) {
  ASSERT_TRUE(ServiceStartup::InstallSettings());
  std::optional<engine::Task<VelkaroService*>> booted;
  EXPECT_NO_THROW(
      booted.emplace(VelkaroService::Bootstrap("no/such/configuration", SystemLanguage::English)));
  ASSERT_TRUE(booted);
  const auto failure = FailureOf<std::runtime_error>(*booted);
  ASSERT_TRUE(failure);
  EXPECT_THAT(failure->what(), testing::HasSubstr("no/such/configuration could not be read"));
  EXPECT_FALSE(VelkaroService::HasSdk());
}

TEST(ServiceFacade, ItMustBeBootedFirst) { EXPECT_THROW(VelkaroService::GetSdk(), std::logic_error); }

}  // namespace
}  // namespace sdk

#include "engine/core/files.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/transport/privacy/game_config_parse.h"

namespace sdk {
namespace {

TEST_F(ServiceStartupTest, ThePrivacySwitchReadsStraightFromTheFileOrItsOlderName) {
  EXPECT_FALSE(GameConfigParse::GetPrivacySwitch());
  ASSERT_TRUE(GameConfigParse::gameConfigJObject());
  EXPECT_THAT(*GameConfigParse::gameConfigJObject(), testing::HasSubstr("additionalRules"));

  GameConfigParse::Reset();
  std::filesystem::rename(distro / "distroConfig.bytes", distro / "abo.bytes");
  EXPECT_TRUE(GameConfigParse::gameConfigJObject());
  GameConfigParse::Reset();
  std::filesystem::remove(distro / "abo.bytes");
  EXPECT_FALSE(GameConfigParse::GetPrivacySwitch());
}

// The switch written as text reads as a boolean does, in any case and around blanks; any other text is an
// error for the caller.
TEST_F(ServiceStartupTest, ThePrivacySwitchAsTextReadsInAnyCase) {
  const auto write = [this](std::string_view value) {
    GameConfigParse::Reset();
    const std::string json =
        fmt::format(R"({{"distro":{{"additionalRules":{{"showPrivacyPolicy":{}}}}}}})", value);
    ASSERT_FALSE(engine::WriteFileAtomically(
        distro / "distroConfig.bytes", EncryptHandler::Encrypt(json, KitSettings::Get().distributionKey)));
  };
  for (const auto& [value, on] : {std::pair{R"("TRUE")", true},
                                  {R"(" false ")", false},
                                  {R"("True")", true},
                                  {"true", true},
                                  {"false", false}}) {
    write(value);
    EXPECT_EQ(GameConfigParse::GetPrivacySwitch(), on) << value;
  }
  write(R"("yes")");
  EXPECT_THROW(GameConfigParse::GetPrivacySwitch(), std::runtime_error);
  GameConfigParse::Reset();
}

}  // namespace
}  // namespace sdk

#include "sdk/accounts/localization.h"

namespace sdk {
namespace {

// With nothing plugged in, the game's language reaches the account package's texts, while the requests go on
// naming the game's own language; a language the package lacks falls back to the device's.
TEST_F(ServiceStartupTest, TheGamesLanguageReachesTheAccountTexts) {
  ASSERT_TRUE(ServiceStartup::InstallSettings());
  const auto booted = VelkaroService::Bootstrap(SystemLanguage::English);
  ASSERT_TRUE(Finish(booted));
  VelkaroService& sdk = *booted.Result();
  sdk.AddAccountsIntegration();
  accounts::Localization& texts = accounts::Localization::Instance();
  int relocalised = 0;
  const engine::ListenerId listening = texts.OnLocalizeEvent.Subscribe([&relocalised] { ++relocalised; });

  const struct {
    SystemLanguage game;
    std::string header, package, signedIn;
  } cases[] = {
      {SystemLanguage::ChineseSimplified, "ChineseSimplified", "Chinese", "登录成功"},
      {SystemLanguage::English, "English", "English", "Signed in"},
      {SystemLanguage::Chinese, "Chinese", "Chinese", "登录成功"},
  };
  for (const auto& row : cases) {
    sdk.SwitchCoreLanguage(row.game);
    EXPECT_EQ(sdk.Core->Context->GameLang(), row.header);
    EXPECT_EQ(texts.CurrentLanguage(), row.package);
    EXPECT_EQ(texts.GetNetLocalization("cloudsave/login_success", "登录成功"), row.signedIn) << row.header;
  }
  // Each switch told the account windows to take their texts anew.
  EXPECT_EQ(relocalised, 3);

  sdk.SwitchCoreLanguage(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(texts.CurrentLanguage(), std::string(engine::EnumText(AreaDetectUtil::CurrentSystemLanguage())));
  texts.OnLocalizeEvent.Unsubscribe(listening);
}

}  // namespace
}  // namespace sdk
