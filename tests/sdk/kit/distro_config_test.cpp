#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/kit/util/crypt_util.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

// The least distribution: a guest sign-in, no build configuration, real name and anti-addiction off.
constexpr std::string_view kLeastDistro = R"({
  "id": " 1001 ", "name": "Duskmere", "version": " 1.0.0 ",
  "distro": {
    "id": "desktop", "name": "Desktop",
    "additionalRules": {"showPrivacyPolicy": false},
    "grantTypes": [{"type": "Guest"}],
    "profiles": {"logout": {"required": true}},
    "realNameConfig": {"isEnabled": false},
    "antiAddictionConfig": {"isEnabled": false},
    "someSectionOfLater": {"x": 1}
  }
})";

class DistroConfigTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = DataDir() / "streaming";
    std::filesystem::create_directories(folder);
    const_cast<engine::ApplicationConfig&>(engine::Application::Config()).streamingAssetsDir = folder;
  }

  // Runs the configuration tool on plain JSON, as a person making a distribution would.
  int RunTool(std::string_view json, const std::string& extra = "") {
    const engine::Path input = DataDir() / "distro.json";
    EXPECT_FALSE(engine::WriteFileAtomically(input, json));
    const std::string command =
        fmt::format("'{}' {} '{}' '{}' 2>/dev/null", (BuildDir() / "distro_config").string(), extra,
                    input.string(), (folder / "distroConfig.bytes").string());
    return std::system(command.c_str());
  }

  engine::Path folder;
};

TEST_F(DistroConfigTest, RoundTripsThroughTheToolAndTheLoader) {
  EXPECT_FALSE(SdkConfigManager::HasDistribution());
  ASSERT_EQ(RunTool(kLeastDistro), 0);
  EXPECT_TRUE(SdkConfigManager::HasDistribution());
  // What the tool wrote is the kit's form: Base64 of DES, not the JSON itself.
  EXPECT_THAT(*engine::ReadTextFile(folder / "distroConfig.bytes"),
              testing::Not(testing::HasSubstr("Duskmere")));

  GameConfig* config = SdkConfigManager::gameConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(SdkConfigManager::gameConfig(), config);
  EXPECT_EQ(config->Id, " 1001 ");
  config->Trim();
  EXPECT_EQ(config->Id, "1001");
  EXPECT_EQ(config->Version, "1.0.0");
  const DistroInfo& distro = config->Distro;
  EXPECT_EQ(distro.Id, "desktop");
  EXPECT_EQ(distro.ShowPrivacyPolicy, PrivacyPolicyKind::None);
  EXPECT_FALSE(distro.IsBlendDistro());
  EXPECT_FALSE(distro.AdditionalRules->ShowPrivacyPolicy);
  EXPECT_EQ(config->GetAllGrantTypeKey(), std::vector{UniversalSdkType::Guest});
  // Records in the file are filled over their defaults.
  EXPECT_EQ(distro.RealNameChannelConfig->cacheTtl, 7);
  EXPECT_TRUE(distro.RealNameChannelConfig->UIOption.isShowExitButton);
  EXPECT_EQ(distro.AntiAddictionChannelConfig->cadpaAgeLimit, 12u);
  EXPECT_TRUE(distro.AntiAddictionChannelConfig->useTiaoxiu);
  EXPECT_TRUE(distro.Profiles->LogOut.Required);
  EXPECT_EQ(distro.Profiles->LogOut.Editable, EditableKind::Always);
  EXPECT_TRUE(distro.Profiles->LogOut.ChannelAllowed);
  EXPECT_EQ(distro.Profiles->VNLogo.Editable, EditableKind::Never);
  EXPECT_EQ(distro.Profiles->Phone, std::nullopt);
  // Without a build configuration the default one serves.
  EXPECT_TRUE(distro.BuildConfig.accountAgentConfigs.empty());
  EXPECT_EQ(distro.BuildConfig.targetSdkVersion, 29);

  // What the loader reads, SaveConfig writes back the same.
  const engine::Path copy = DataDir() / "copy.bytes";
  ASSERT_TRUE(SdkConfigManager::SaveConfig(*config, copy));
  const std::optional<GameConfig> reread = SdkConfigManager::LoadConfig<GameConfig>(copy);
  ASSERT_TRUE(reread);
  EXPECT_EQ(JsonUtil::ToJson(*reread), JsonUtil::ToJson(*config));
}

TEST_F(DistroConfigTest, SubDistributionsAndNumbersReadAsWritten) {
  ASSERT_EQ(RunTool(R"({"id": "1", "distro": {"id": "d", "showPrivacyPolicy": 0,
      "subDistroIds": {"11": {"id": "oppo", "name": "OPPO"}},
      "grantTypes": [{"type": "Password", "allowLogin": 2, "allowRegister": {"accountType": 1}}],
      "buildConfig": {"channelType": "GooglePlay", "usePDns": true, "targetSdkVersion": 33}}})"),
            0);
  const GameConfig& config = *SdkConfigManager::gameConfig();
  EXPECT_EQ(config.Distro.ShowPrivacyPolicy, PrivacyPolicyKind::ChinaMainland);
  EXPECT_TRUE(config.Distro.IsBlendDistro());
  EXPECT_FALSE(
      JsonUtil::ParseJson<GameConfig>(R"({"distro": {"subDistroIds": {}}})")->Distro.IsBlendDistro());
  EXPECT_EQ(config.Distro.SubDistroInfos->at("11").Id, "oppo");
  const PasswordAuthGrantType& password = *GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes);
  EXPECT_EQ(password.AllowRegister->AccountType, PasswordAuthAccountType::Phone);
  EXPECT_TRUE(config.Distro.BuildConfig.HasTag("international"));
  EXPECT_EQ(config.Distro.BuildConfig.targetSdkVersion, 33);
  const std::string written = JsonUtil::ToJson(config);
  EXPECT_THAT(written, testing::HasSubstr("\"showPrivacyPolicy\": 0"));
  EXPECT_THAT(written, testing::HasSubstr("\"allowLogin\": 2"));
  EXPECT_THAT(written, testing::HasSubstr("\"channelType\": \"GooglePlay\""));
}

TEST_F(DistroConfigTest, ADamagedFileGivesNoConfigurationAndIsReadAgain) {
  ExpectError("密钥错误,数据包解密失败.");
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "distroConfig.bytes", "bm90IGEgY2lwaGVy"));
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);
  // Mended, the next read finds it.
  ASSERT_EQ(RunTool(kLeastDistro), 0);
  EXPECT_NE(SdkConfigManager::gameConfig(), nullptr);
}

TEST_F(DistroConfigTest, AFileOfAnotherKeyIsDamagedToo) {
  ExpectError("密钥错误,数据包解密失败.");
  KitSettings other = KitSettings::Get();
  other.distributionKey = "Another!";
  KitSettings::Use(other);
  // The distribution's folder is read-only to the game itself.
  ASSERT_TRUE(SdkConfigManager::SaveConfig(GameConfig{.Id = "1"}, DataDir() / "other.bytes"));
  std::filesystem::copy_file(DataDir() / "other.bytes", folder / "distroConfig.bytes");
  KitSettings::Use(KitSettings::ReadFrom(BuildDir() / "content"));
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);
}

TEST_F(DistroConfigTest, AnEmptyFileIsLoggedWithItsPath) {
  ExpectError("File content is empty:" + (folder / "distroConfig.bytes").string());
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "distroConfig.bytes", ""));
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);
}

TEST_F(DistroConfigTest, WithoutAFileThereIsNoDistribution) {
  EXPECT_FALSE(SdkConfigManager::HasDistribution());
  EXPECT_THROW(SdkConfigManager::gameConfig(), std::invalid_argument);
  // The project file is optional.
  EXPECT_EQ(SdkConfigManager::projectConfig()->gameId, "");
  EXPECT_EQ(ProjectConfig::config(), nullptr);
}

TEST_F(DistroConfigTest, TheProjectFileHasItsOwnPassword) {
  const engine::Path input = DataDir() / "project.json";
  ASSERT_FALSE(
      engine::WriteFileAtomically(input, R"({"gameId": "g1", "gameName": "Duskmere", "ageCADPA": 12})"));
  const std::string command = fmt::format("'{}' --project '{}' '{}'", (BuildDir() / "distro_config").string(),
                                          input.string(), (folder / "project.bytes").string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(SdkConfigManager::projectConfig()->ageCADPA, 12);
  EXPECT_EQ(ProjectConfig::config()->gameName, "Duskmere");
  EXPECT_NE(KitSettings::Get().projectPassword, KitSettings::Get().distributionKey);
}

TEST_F(DistroConfigTest, TheToolRefusesWhatItCannotRead) {
  EXPECT_NE(RunTool("{\"id\": "), 0);
  EXPECT_NE(RunTool("{}", "--unknown"), 0);
  EXPECT_FALSE(SdkConfigManager::HasDistribution());
}

TEST_F(DistroConfigTest, TheKitStatesAreKeptEncrypted) {
  EngineStates states = EngineStates::GetStates();
  EXPECT_TRUE(states.States.empty());
  states.States["consent"] = "given";
  states.HasAgreePrivatePolicy = true;
  states.SaveStates();
  const EngineStates again = EngineStates::GetStates();
  EXPECT_EQ(again.States.at("consent"), "given");
  EXPECT_TRUE(again.HasAgreePrivatePolicy);
  const auto stored = engine::ReadTextFile(DataDir() / "host" / "engine_state");
  ASSERT_TRUE(stored);
  EXPECT_THAT(*stored, testing::Not(testing::HasSubstr("consent")));
}

}  // namespace
}  // namespace sdk
