/*
 * Checks what the kit derives from a distribution's build configuration: its tags, the package
 * names of its agents and its trimmed texts, and the cache file of engine SDK settings. Most tests
 * parse a small JSON text with Read and question the resulting value, without an engine. The last
 * one uses the engine fixture because it writes beneath the data folder, and there the order
 * counts: an SDK is registered first, then the cache is written and read back as text.
 */
#include "sdk/kit/config/sdk_config.h"

#include <gmock/gmock.h>

#include "engine/reflect/json.h"
#include "sdk/kit/config/config_annotations.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

SdkConfigBuild Read(std::string_view json) { return engine::FromJson<SdkConfigBuild>(json); }

TEST(SdkConfig, TagsFoldInTheChannelsDefaults) {
  // The JSON lists no tags, so the one found here comes from the channel type.
  const SdkConfigBuild google = Read(R"({"channelType": "GooglePlay"})");
  EXPECT_TRUE(google.HasTag("international"));
  EXPECT_TRUE(google.HasTag(BaseChannelTag::International));
  EXPECT_FALSE(google.HasTag(BaseChannelTag::Polymerize));
  const SdkConfigBuild plain = Read(R"({"tags": ["ShowDebugLog", "ShowDebugLog"]})");
  // A tag listed twice counts once.
  EXPECT_EQ(plain.FinalTags().size(), 1u);
  EXPECT_FALSE(SdkConfigBuild{}.HasTag("anything"));
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("polymerize"), 1);
  EXPECT_EQ(ChannelTagsGUIAttribute::GetTagIndex("none"), -1);
}

TEST(SdkConfig, PackagesOfTheAgents) {
  const SdkConfigBuild build = Read(R"({
      "accountAgentConfigs": [{"androidAgentInfo": {"androidAgent": "ShangYouAccount", "version": "1.0"}}],
      "adAgentConfigs": [{"androidAgentInfo": {"androidAgent": "None"}}],
      "specialAgentConfigs": [{"androidAgentInfo": {"androidAgent": "GooglePlaySpecial", "version": "2"}}]})");
  // A bundle is the group, the agent's name in lower case and the version, joined by colons. The
  // agent "None" adds no entry.
  EXPECT_THAT(build.GetSdkWrapperBundles(),
              testing::ElementsAre("com.velkaro.sdk.agent:shangyouaccount:1.0",
                                   "com.velkaro.sdk.agent:googleplayspecial:2"));
  // The names are not merged: two agents of one group give it twice.
  EXPECT_THAT(build.GetSdkWrapperNames(),
              testing::ElementsAre("com.velkaro.sdk.agent", "com.velkaro.sdk.agent"));
  // A version of blanks counts as no version, so no "@" part follows. The inner parentheses keep
  // the commas of the braces from splitting the macro's arguments.
  EXPECT_EQ(
      (EngineSdkInfo{.sdkType = EngineSdkType::HttpDns, .version = "  "}.EnginePackageNameWithVersion()),
      "com.velkaro.sdk.wrapper.httpdns");
  EXPECT_EQ(
      (EngineSdkInfo{.sdkType = EngineSdkType::Consent, .version = "3.1"}.EnginePackageNameWithVersion()),
      "com.velkaro.sdk.wrapper.consent@3.1");
  EXPECT_EQ(AccountAgentConfig::Empty()->engineAgentName(), "EmptyAccountAgent");
  EXPECT_EQ(AgentConfig::GetEmptyConfig<AdAgentConfig>()->engineAgentName(), "EmptyAdAgent");
  EXPECT_EQ(AgentConfig::GetEmptyConfig<AgentConfig>(), nullptr);
}

TEST(SdkConfig, TrimRefusesKeysThatBecomeOne) {
  SdkConfigBuild build = Read(R"({"packageName": " com.duskmere ", "legacyIcon": " icon ",
      "appParams": {" CAPolicy ": " Strict "}})");
  build.Trim();
  EXPECT_EQ(build.packageName, "com.duskmere");
  EXPECT_EQ(build.legacyIcon, "icon");
  EXPECT_EQ(build.appParams.at("CAPolicy"), "Strict");
  // This key trims to the "CAPolicy" already in the map. Trim throws rather than let one value
  // replace the other, and both entries are still there afterwards.
  build.appParams[" CAPolicy"] = "Loose";
  EXPECT_THROW(build.Trim(), std::invalid_argument);
  EXPECT_EQ(build.appParams.size(), 2u);
}

class EngineSdkConfigTest : public engine::EngineTest {};

TEST_F(EngineSdkConfigTest, TheCacheFileServesTheNextRun) {
  EXPECT_EQ(EngineSdkConfig::GetConfig(EngineSdkType::None), nullptr);
  EXPECT_EQ(EngineSdkConfig::GetConfig(EngineSdkType::HttpDns), nullptr);
  EngineSdkConfig::Register({.sdkType = EngineSdkType::HttpDns, .gradleDependencies = {"dns:1.0"}});
  EngineSdkConfig::CacheConfigBeforeBuild();
  const auto cached = engine::ReadTextFile(DataDir() / "Build" / "engine_sdk_configs.json");
  ASSERT_TRUE(cached);
  EXPECT_THAT(*cached, testing::HasSubstr("\"HttpDns\""));
  EXPECT_THAT(*cached, testing::HasSubstr("dns:1.0"));
}

}  // namespace
}  // namespace sdk
