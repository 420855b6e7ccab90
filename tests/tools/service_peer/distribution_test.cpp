// The distribution folder that points a game at a peer: readable with the kit's keys, and with none other.

#include "service_peer/distribution.h"

#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/host/desktop_host.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "support/service_peer.h"

namespace service_peer {
namespace {

// Each test starts with a distribution already written to its own folder under known keys. A test
// may then load it, change the keys, or write over it with other switches.
class DistributionTest : public ServicePeerTest {
 protected:
  void SetUp() override {
    ServicePeerTest::SetUp();
    // The keys go in before the folder is written: WriteDistribution is handed none, and a load
    // succeeds only under the keys the file was written with. Setting them for each test also
    // undoes the other key that one test leaves behind.
    sdk::KitSettings::Use(
        {.distributionKey = "k3y-of-8", .initVector = "iv6chr", .projectPassword = "ab_cd"});
    folder = Scoped().Folder() / "distro";
    WriteDistribution(ThePeer(), folder);
  }
  std::filesystem::path folder;
};

TEST_F(DistributionTest, TheConfigurationHoldsTheLeastAGameNeedsToStartOnline) {
  // LoadConfig gives an empty optional when it cannot read the file, so the ASSERT below has to
  // come before any access through config.
  std::optional<sdk::GameConfig> config =
      sdk::SdkConfigManager::LoadConfig<sdk::GameConfig>(folder / sdk::SdkConfigManager::kGameConfigFile);
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->Id.empty());
  EXPECT_FALSE(config->Name.empty());
  EXPECT_FALSE(config->Version.empty());
  EXPECT_FALSE(config->Distro.Id.empty());
  ASSERT_TRUE(config->Distro.GrantTypes);
  // Guests by default, and e-mail accounts that may register.
  ASSERT_EQ(config->Distro.GrantTypes->size(), 2u);
  EXPECT_EQ(config->Distro.GrantTypes->front()->Type, "Guest");
  // The list holds its grant types through a base pointer. The cast gives null unless the loader
  // built the password type itself, so this checks the type made as well as the text read.
  const auto* password =
      dynamic_cast<const sdk::PasswordAuthGrantType*>(config->Distro.GrantTypes->back().get());
  ASSERT_TRUE(password);
  EXPECT_EQ(password->AllowLogin, sdk::PasswordAuthAccountType::Email);
  EXPECT_TRUE(password->AllowRegister);
  ASSERT_TRUE(config->Distro.AdditionalRules);
  EXPECT_FALSE(config->Distro.AdditionalRules->ShowPrivacyPolicy);
  EXPECT_TRUE(config->Distro.Profiles);
  ASSERT_TRUE(config->Distro.RealNameChannelConfig);
  EXPECT_FALSE(config->Distro.RealNameChannelConfig->isEnabled);
  ASSERT_TRUE(config->Distro.AntiAddictionChannelConfig);
  EXPECT_FALSE(config->Distro.AntiAddictionChannelConfig->isEnabled);

  // Under other keys the same file reads as nothing.
  sdk::KitSettings::Use({.distributionKey = "0ther-k3y", .initVector = "iv6chr", .projectPassword = "ab_cd"});
  // Only distributionKey differs from the one in SetUp, while the vector and the password stay the
  // same, so the key alone must be enough to make the load come back empty.
  EXPECT_FALSE(
      sdk::SdkConfigManager::LoadConfig<sdk::GameConfig>(folder / sdk::SdkConfigManager::kGameConfigFile));
}

TEST_F(DistributionTest, TheSettingsPinThePeersRootAndPointTheMakersHostsAtIt) {
  std::ifstream file(folder / kServiceSettingsFile);
  nlohmann::json settings = nlohmann::json::parse(file);
  // The comparison is with the whole array: a second pinned root beside the peer's would fail it.
  EXPECT_EQ(settings.at("TrustedRootCertHashes"), nlohmann::json::array({ThePeer().RootThumbprint()}));
  EXPECT_EQ(settings.at("ExpiredTrustedRootCertX3Hashes"), nlohmann::json::array());
  EXPECT_EQ(settings.at("makerDomain"), "duskmere.test");
  EXPECT_EQ(settings.at("endpoint"), "https://api.duskmere.test");
  std::string port = std::to_string(ThePeer().Port());
  EXPECT_THAT(
      settings.at("connectRedirects").get<std::vector<std::string>>(),
      ::testing::IsSupersetOf({"duskmere.test::127.0.0.1:" + port, "api.duskmere.test::127.0.0.1:" + port}));
}

// Each switch turns on one thing of the least distribution, and the host's files come and go with the
// privacy switch.
TEST_F(DistributionTest, EachSwitchAsksForItsOwnThing) {
  // Reads the file anew at each call, since the test writes the folder more than once.
  const auto load = [this] {
    return sdk::SdkConfigManager::LoadConfig<sdk::GameConfig>(folder /
                                                              sdk::SdkConfigManager::kGameConfigFile);
  };
  // Writes over the folder that SetUp filled; the switches not named keep their defaults, which is
  // why real names are still expected to be off below.
  WriteDistribution(ThePeer(), folder, {}, {.privacy = true});
  std::optional<sdk::GameConfig> config = load();
  ASSERT_TRUE(config && config->Distro.AdditionalRules);
  EXPECT_TRUE(config->Distro.AdditionalRules->ShowPrivacyPolicy);
  EXPECT_FALSE(config->Distro.RealNameChannelConfig->isEnabled);
  // Two fields carry this name: the one in AdditionalRules is on, while the one directly in Distro
  // must stay None.
  EXPECT_EQ(config->Distro.ShowPrivacyPolicy, sdk::PrivacyPolicyKind::None) << "consent is asked once";
  const engine::DesktopHostSettings host = engine::DesktopHostSettings::OfDistribution(folder);
  EXPECT_TRUE(host.privacySwitch);
  ASSERT_FALSE(host.protocolsFile.empty());
  std::ifstream agreements(host.protocolsFile);
  const nlohmann::json read = nlohmann::json::parse(agreements);
  EXPECT_EQ(read["agreements"].size(), 2u);
  // The pages are the peer's, on the name that the web view trusts its pages' front for; and in Chinese too.
  std::ifstream chinese(folder / "protocols_sc.json");
  const nlohmann::json readChinese = nlohmann::json::parse(chinese);
  const std::string front = "https://localhost:" + std::to_string(ThePeer().PagesPort()) + "/pages/";
  for (const auto& [set, query] : {std::pair{&read, ""}, std::pair{&readChinese, "?lang=sc"}}) {
    ASSERT_EQ((*set)["agreements"].size(), 2u);
    EXPECT_EQ((*set)["id"], read["id"]) << "one consent for both languages";
    EXPECT_EQ((*set)["agreements"][0]["url"], front + "terms" + query);
    EXPECT_EQ((*set)["agreements"][1]["url"], front + "privacy" + query);
  }

  // The privacy switch is left out here, so this write must also take back what the one before
  // turned on, in the configuration and in the host's settings alike.
  WriteDistribution(ThePeer(), folder, {}, {.realName = true, .playTimeLimit = true});
  config = load();
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->Distro.AdditionalRules->ShowPrivacyPolicy);
  EXPECT_FALSE(engine::DesktopHostSettings::OfDistribution(folder).privacySwitch);
  ASSERT_TRUE(config->Distro.RealNameChannelConfig && config->Distro.AntiAddictionChannelConfig);
  EXPECT_TRUE(config->Distro.RealNameChannelConfig->isEnabled);
  EXPECT_TRUE(config->Distro.AntiAddictionChannelConfig->isEnabled);
  // Guest and Email are the two ways to sign in that the least distribution offers. Each needs its
  // own entry in both lists; further entries are allowed.
  for (const sdk::UniversalSdkType type : {sdk::UniversalSdkType::Guest, sdk::UniversalSdkType::Email}) {
    EXPECT_THAT(config->Distro.RealNameChannelConfig->relationConfig,
                testing::Contains(testing::Field(&sdk::RealNameRelationConfig::LoginSdkType, type)));
    EXPECT_THAT(config->Distro.AntiAddictionChannelConfig->relationConfig,
                testing::Contains(testing::Field(&sdk::AntiAddictionRelationConfig::LoginSdkType, type)));
  }
}

}  // namespace
}  // namespace service_peer
