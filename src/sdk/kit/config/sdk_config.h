// A channel build's configuration: its channel, package, app parameters and tags, the engine-side SDK
// packages, and one agent configuration for every channel SDK agent that the agent hub creates.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk {

// A native agent: channel code × 100 + kind. Its name also forms the native agent's class name.
ENGINE_ENUM(AndroidAgentType, None = 0, IOS = 100, GoogleAccount = 201, GooglePlaySpecial = 203,
            TapTapAccount = 301, TapTapSpecial = 303, KuaiShouAccount = 701, KuaiShouSpecial = 703,
            BiliBiliAccount = 801, BiliBiliSpecial = 803, GamePop = 900, SamSungAccount = 1001,
            SamSungAd = 1003, SamSungSpecial = 1004, GourdAccount = 1101, GourdSpecial = 1103,
            ShangYouAccount = 1201, ShangYouSpecial = 1203, ShangYouAd = 1204, Game4399Account = 1301,
            Game4399Special = 1303, Game4399Ad = 1304, HuaWeiOVSAccount = 1401, HuaWeiOVSAd = 1403,
            HuaWeiOVSSpecial = 1404, LianYun233Account = 1501, LianYun233Special = 1503, MoMoYuAccount = 1601,
            MoMoYuSpecial = 1603, XiaoMiAccount = 1701, XiaoMiSpecial = 1703, XiaoMiAd = 1704,
            HeZi4399Account = 1801, HeZi4399Special = 1803, HeZi4399Ad = 1804, UCAccount = 1901,
            UCSpecial = 1903, UCAd = 1904, ByteDanceAccount = 2001, Game7723Account = 2101,
            Game7723Special = 2103, BaiDuAccount = 2201, BaiDuSpecial = 2203);

// The game-side agent classes; the hub creates the class of the value's name.
ENGINE_ENUM(EngineAccountAgent, AndroidAccountAgent = 0, IOSAccountAgent = 1, EmptyAccountAgent = 2,
            GooglePlayAccountAgent = 3, ShangYouAccountAgent = 4, TapTapAccountAgent = 5,
            SteamAccountAgent = 6, FaceBookAccountAgent = 7);
ENGINE_ENUM(EngineAdAgent, AndroidAdAgent = 0, EmptyAdAgent = 1, MediationIOSAdAgent = 2,
            MediationGooglePlayAdAgent = 3, BiddingIOSAdAgent = 4, BiddingAndroidAdAgent = 5,
            BiddingGooglePlayAdAgent = 6, BiddingIOSGlobalAdAgent = 7, ShangYouAdAgent = 8,
            Game4399AdAgent = 9, MediationAndroidAdAgent = 10);
ENGINE_ENUM(EngineSpecialAgent, AndroidSpecialAgent = 0, EmptySpecialAgent = 1, iOSSpecialAgent = 2,
            GooglePlaySpecialAgent = 3);

ENGINE_ENUM(ChannelType, None = 0, IOS = 100, GooglePlay = 200, KuaiShou = 700, BiliBili = 800,
            SamSung = 1000, Gourd = 1100, ShangYou = 1200, Game4399 = 1300, Steam = 1400, LianYun233 = 1500,
            MoMoYu = 1600, XiaoMi = 1700, Uc = 1800, HeZi4399 = 1900);

// The kit's channel tags.
ENGINE_ENUM(BaseChannelTag, ShowDebugLog = 0, Polymerize = 1, International = 2);

ENGINE_ENUM(EngineSdkType, None = 0, CrashReport = 1, MediationGooglePlay = 2, GooglePlayGames = 4,
            IOSAccount = 5, MediationAndroid = 6, MediationIOS = 7, Analytics = 8, Community = 9,
            BiddingAndroidCN = 10, BiddingAndroidGlobal = 11, BiddingiOS = 12, TapTap = 13, SteamAccount = 14,
            NewPrivacy = 16, BytedanceAnalyse = 17, HttpDns = 18, AndroidOAID = 19, BiddingiOSGlobal = 20,
            Consent = 21, FaceBookAgent = 22, FaceBook = 23);

ENGINE_ENUM(AdType, RewardVideo = 0, Interstitial = 1, Banner = 2, Splash = 3);

ENGINE_ENUM(EiOSArea, iOS_CN = 0, iOS_HK = 1, iOS_MO = 2, iOS_TW = 3, iOS_OverSea = 4);

// The default tags of a channel type; none for most.
std::vector<BaseChannelTag> DefaultTagsOf(ChannelType channel);

struct AndroidAgentInfo {
  ENGINE_RECORD(AndroidAgentInfo)

  AndroidAgentType androidAgent = AndroidAgentType::None;
  std::string version;

  // "com.velkaro.sdk.agent:" and the type's name in lower case; empty for None.
  std::string GetAndroidPackageName() const;
  // The package name, ":" and the version; empty without a package name.
  std::string packageNameWithVersion() const;
};

struct AdConfig {
  ENGINE_RECORD(AdConfig)

  AdType adType = AdType::RewardVideo;
  std::string adName;
  std::string adId;
  std::string sceneId;
};

// What the hub needs to create and link one agent. The kinds differ in the class they name.
class AgentConfig : public engine::Described {
  ENGINE_CLASS(AgentConfig)

  UniversalSdkType universalType = UniversalSdkType::Unknown;
  std::optional<AndroidAgentInfo> androidAgentInfo;
  engine::OrderedMap<std::string, std::string> sdkParams;

  // The game-side agent class's name; empty when there is none.
  virtual std::string engineAgentName() const { return {}; }

  // A configuration naming the kind's empty agent; none for another type.
  template <class T>
  static std::shared_ptr<T> GetEmptyConfig();
};

class AccountAgentConfig final : public AgentConfig {
  ENGINE_CLASS(AccountAgentConfig)

  EngineAccountAgent engineAgent = EngineAccountAgent::AndroidAccountAgent;

  EngineAccountAgent engineAgentEnum() const { return engineAgent; }
  std::string engineAgentName() const override;
  static std::shared_ptr<AccountAgentConfig> Empty();
};

class AdAgentConfig final : public AgentConfig {
  ENGINE_CLASS(AdAgentConfig)

  EngineAdAgent engineAgent = EngineAdAgent::AndroidAdAgent;
  std::vector<AdConfig> ads;

  EngineAdAgent engineAgentEnum() const { return engineAgent; }
  std::string engineAgentName() const override;
  static std::shared_ptr<AdAgentConfig> Empty();
};

class SpecialAgentConfig final : public AgentConfig {
  ENGINE_CLASS(SpecialAgentConfig)

  EngineSpecialAgent engineAgent = EngineSpecialAgent::AndroidSpecialAgent;

  EngineSpecialAgent engineAgentEnum() const { return engineAgent; }
  std::string engineAgentName() const override;
  static std::shared_ptr<SpecialAgentConfig> Empty();
};

template <class T>
std::shared_ptr<T> AgentConfig::GetEmptyConfig() {
  if constexpr (requires { T::Empty(); }) {
    return T::Empty();
  } else {
    return nullptr;
  }
}

// One engine-side SDK package of the build.
struct EngineSdkInfo {
  ENGINE_RECORD(EngineSdkInfo)

  EngineSdkType sdkType = EngineSdkType::None;
  std::string version;

  // "com.velkaro.sdk.wrapper." and the type's name in lower case.
  static std::string GetEnginePackageName(EngineSdkType type);
  std::string EnginePackageName() const { return GetEnginePackageName(sdkType); }
  // The package name, then "@" and the version unless that is blank.
  std::string EnginePackageNameWithVersion() const;
  std::vector<std::string> GetAndroidDependencies() const { return {}; }
  EngineSdkInfo Clone() const { return *this; }
  bool operator==(const EngineSdkInfo& other) const = default;
};

// The Android libraries that an engine-side SDK needs, cached for the build in
// "Build/engine_sdk_configs.json" under the data folder.
struct EngineSdkConfig {
  ENGINE_RECORD(EngineSdkConfig)

  EngineSdkType sdkType = EngineSdkType::None;
  std::vector<std::string> gradleDependencies;

  // None for None, and for a type that neither the cache nor its file has.
  static const EngineSdkConfig* GetConfig(EngineSdkType type);
  // Rebuilds the cache file from the configs known now.
  static void CacheConfigBeforeBuild();
  // For the build: the config of one type, which GetConfig answers from then on.
  static void Register(EngineSdkConfig config);
};

class SdkConfig {
  ENGINE_RECORD(SdkConfig)

  // The app parameters that the running game reads: the certificate policy, and the mediation's deferred
  // start.
  static constexpr std::string_view kCAPolicy = "CAPolicy";
  static constexpr std::string_view kCustomAdInit = "customAdInit";

  virtual ~SdkConfig() = default;

  // The parameter's value; none when the build does not set it.
  std::optional<std::string> AppParam(std::string_view key) const;

  ChannelType channelType = ChannelType::None;
  bool usePDns = false;
  std::string packageName;
  engine::OrderedMap<std::string, std::string> appParams;
  std::vector<std::string> tags;
  std::vector<AccountAgentConfig> accountAgentConfigs;
  std::vector<AdAgentConfig> adAgentConfigs;
  std::vector<SpecialAgentConfig> specialAgentConfigs;
  std::vector<EngineSdkInfo> engineSdks;

  // Its tags with the channel type's default tags. Computed on first use and kept, unless asked afresh.
  const std::set<std::string>& FinalTags(bool afresh = false) const;
  // Ignoring letter case.
  bool HasTag(std::string_view tag) const;
  template <engine::NamedEnum E>
  bool HasTag(E tag) const {
    return HasTag(engine::EnumName(tag));
  }
  // Trims the white space around every text, and the keys and values of the app parameters. Throws, leaving
  // the parameters as they were, when two keys become one.
  virtual void Trim();

 private:
  mutable std::optional<std::set<std::string>> finalTags;
};

// The type of the distribution's build configuration, with the build's Android settings.
class SdkConfigBuild final : public SdkConfig {
  ENGINE_RECORD(SdkConfigBuild)

  std::string legacyIcon;
  std::string roundIcon;
  std::string adptiveForeground;
  std::string adptiveBackground;
  std::string cornerSign;
  int32_t targetSdkVersion = 29;
  int32_t minSdkVersion = 21;
  bool isArm64 = true;
  bool isArm32 = false;
  bool initApplication = true;
  bool activated = false;

  // A plain SdkConfig with the same channel, parameters, tags and agents.
  SdkConfig CreateSdkConfig() const;
  // For the account, ad and platform-feature agents in turn, their native packages with versions.
  std::vector<std::string> GetSdkWrapperBundles() const;
  // Each bundle up to its first ":".
  std::vector<std::string> GetSdkWrapperNames() const;
  void Trim() override;
};

struct SdkChannel {
  explicit SdkChannel(std::string name);

  std::string Name;
  std::string channel;  // Lower case.

  bool operator==(const SdkChannel& other) const { return channel == other.channel; }
};

// Data of the configuration tool for iOS builds; nothing reads it at run time.
struct iOSConfigData {
  ENGINE_RECORD(iOSConfigData)

  EiOSArea Local = EiOSArea::iOS_CN;
  std::string ConfigName;
  std::string TitleName;
  int32_t index = 0;
};

}  // namespace sdk
