// The distribution configuration of a channel build: the game's identity and the distribution's login ways,
// profile rules, real-name and anti-addiction settings, sub-distributions, switches and build configuration.
// What differs between channels is this file, never code. Members that a file lacks keep the defaults here;
// records and lists that it has are filled in place over them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "sdk/kit/config/grant_types.h"
#include "sdk/kit/config/sdk_config.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk {

struct SubDistroInfo {
  ENGINE_RECORD(SubDistroInfo)

  std::string Id;
  std::string Name;
};

struct AdditionalRules {
  ENGINE_RECORD(AdditionalRules)

  bool ShowCloudInfoButton = false;
  bool ShouldRealNameAuth = false;
  bool ShouldAntiAddictionAuth = false;
  bool ShouldLinkPhoneNumber = false;
  bool ShouldLimitRegiste = false;
  std::optional<std::string> LimitRegisteMsg;
  std::optional<engine::OrderedMap<std::string, bool>> AllowUserProfileModified;
  bool ShowPrivacyPolicy = false;
  bool UseComplexPasswordCheck = false;
};

// The buttons of the real-name window; the anti-addiction window has the same two.
struct RealNameUIOption {
  ENGINE_RECORD(RealNameUIOption)

  bool isShowExitButton = true;
  bool isShowLogoutButton = true;
};

struct AntiAddictionUIOption {
  ENGINE_RECORD(AntiAddictionUIOption)

  bool isShowExitButton = true;
  bool isShowLogoutButton = true;
};

struct RealNameRelationConfig {
  ENGINE_RECORD(RealNameRelationConfig)

  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  RealNameSourcePolicy RealNameSourcePolicy = sdk::RealNameSourcePolicy::ThirdPartyChannel;
  RealNameCheckPolicy realNameCheckPolicy = RealNameCheckPolicy::LocalClient;
};

struct RealNameChannelConfig {
  ENGINE_RECORD(RealNameChannelConfig)

  bool isEnabled = false;
  bool isAllowSkip = false;
  bool isAllowChangeRealName = false;
  bool isEnableNetConfig = false;
  int32_t cacheTtl = 7;  // days
  RealNameUIOption UIOption{};
  std::vector<RealNameRelationConfig> relationConfig;
};

struct AntiAddictionRelationConfig {
  ENGINE_RECORD(AntiAddictionRelationConfig)

  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  AntiAddictionCheckPolicy antiAddictionCheckPolicy = AntiAddictionCheckPolicy::ThirdPartyChannel;
};

struct AntiAddictionChannelConfig {
  ENGINE_RECORD(AntiAddictionChannelConfig)

  bool isEnabled = false;
  bool isEnableCADPA = false;
  uint32_t cadpaAgeLimit = 12;
  bool useTiaoxiu = true;
  AntiAddictionUIOption UIOption{};
  std::vector<AntiAddictionRelationConfig> relationConfig;
};

struct DistroInfo {
  ENGINE_RECORD(DistroInfo)

  // For a blended distribution the service core puts the sub-distribution's id here at start.
  std::string Id;
  std::string Name;
  std::optional<GrantTypeList> GrantTypes;  // The first is the default.
  std::optional<Profiles> Profiles;
  std::optional<RealNameChannelConfig> RealNameChannelConfig;
  std::optional<AntiAddictionChannelConfig> AntiAddictionChannelConfig;
  // Keyed by the channel id that the host reports.
  std::optional<engine::OrderedMap<std::string, SubDistroInfo>> SubDistroInfos;
  PrivacyPolicyKind ShowPrivacyPolicy = PrivacyPolicyKind::None;  // In JSON by number.
  std::optional<AdditionalRules> AdditionalRules;
  SdkConfigBuild BuildConfig{};

  const SdkConfigBuild& getSdkConfigBuild() const { return BuildConfig; }
  void setSdkConfigBuild(SdkConfigBuild config) { BuildConfig = std::move(config); }
  bool IsBlendDistro() const { return SubDistroInfos && !SubDistroInfos->empty(); }
};

// The root of "distroConfig.bytes".
struct GameConfig {
  ENGINE_RECORD(GameConfig)

  std::string Id;
  std::string Name;
  std::string Version;
  DistroInfo Distro{};

  UniversalSdkType GetDefaultGrantTypeKey() const;
  // None when the distribution has no list.
  std::optional<std::vector<UniversalSdkType>> GetAllGrantTypeKey() const;
  static UniversalSdkType GetSdkTypeFromGrantType(const IGrantType* grantType) {
    return sdk::GetSdkTypeFromGrantType(grantType);
  }
  // Trims the blanks around its own texts; the distribution is left as it is.
  void Trim();
};

// The root of "project.bytes".
struct ProjectConfig {
  ENGINE_RECORD(ProjectConfig)

  std::string gameId;
  std::string gameName;  // Real-name verification uses it.
  int32_t ageCADPA = 0;
  std::vector<std::string> tags;

  // A second cached configuration, apart from SdkConfigManager's: none while the file is missing, which is
  // then looked for again on every read.
  static const ProjectConfig* config();
};

// The kit's own state file, "engine_state" in its internal folder.
struct EngineStates {
  ENGINE_RECORD(EngineStates)

  bool NeedAgreePrivatePolicy = false;
  bool HasAgreePrivatePolicy = false;
  engine::OrderedMap<std::string, std::string> States;

  // The stored states, or fresh empty ones, which are then written.
  static EngineStates GetStates();
  void SaveStates() const;
  void ClearStates();
};

// A game's whole list of distributions as a remote source delivers it; nothing in the kit fetches it.
struct GameConfigsFromRemote {
  ENGINE_RECORD(GameConfigsFromRemote)

  std::string Id;
  std::string Name;
  std::string Version;
  std::vector<DistroInfo> Distros;
};

}  // namespace sdk
