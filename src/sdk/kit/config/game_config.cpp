#include "sdk/kit/config/game_config.h"

#include "engine/core/strings.h"
#include "engine/reflect/type.h"
#include "sdk/kit/util/json_util.h"

namespace sdk {

ENGINE_DESCRIBE(SubDistroInfo) {
  type.Field("id", &SubDistroInfo::Id);
  type.Field("name", &SubDistroInfo::Name);
}

ENGINE_DESCRIBE(AdditionalRules) {
  type.Field("showCloudInfoButton", &AdditionalRules::ShowCloudInfoButton);
  type.Field("shouldRealNameAuth", &AdditionalRules::ShouldRealNameAuth);
  type.Field("shouldAntiAddictionAuth", &AdditionalRules::ShouldAntiAddictionAuth);
  type.Field("shouldLinkPhoneNumber", &AdditionalRules::ShouldLinkPhoneNumber);
  type.Field("shouldLimitRegiste", &AdditionalRules::ShouldLimitRegiste);
  type.Field("limitRegisteMsg", &AdditionalRules::LimitRegisteMsg);
  type.Field("allowUserProfileModified", &AdditionalRules::AllowUserProfileModified);
  type.Field("showPrivacyPolicy", &AdditionalRules::ShowPrivacyPolicy);
  type.Field("useComplexPasswordCheck", &AdditionalRules::UseComplexPasswordCheck);
}

ENGINE_DESCRIBE(RealNameUIOption) { ENGINE_FIELDS(isShowExitButton, isShowLogoutButton); }
ENGINE_DESCRIBE(AntiAddictionUIOption) { ENGINE_FIELDS(isShowExitButton, isShowLogoutButton); }

ENGINE_DESCRIBE(RealNameRelationConfig) {
  type.Field("loginSdkType", &RealNameRelationConfig::LoginSdkType);
  type.Field("realNameSourcePolicy", &RealNameRelationConfig::RealNameSourcePolicy);
  type.Field("realNameVerifyPolicy", &RealNameRelationConfig::realNameCheckPolicy);
}

ENGINE_DESCRIBE(RealNameChannelConfig) {
  ENGINE_FIELDS(isEnabled, isAllowSkip, isAllowChangeRealName, isEnableNetConfig, cacheTtl);
  type.Field("uiOption", &RealNameChannelConfig::UIOption);
  ENGINE_FIELD(relationConfig);
}

ENGINE_DESCRIBE(AntiAddictionRelationConfig) {
  type.Field("loginSdkType", &AntiAddictionRelationConfig::LoginSdkType);
  type.Field("antiAddictionPolicy", &AntiAddictionRelationConfig::antiAddictionCheckPolicy);
}

ENGINE_DESCRIBE(AntiAddictionChannelConfig) {
  ENGINE_FIELDS(isEnabled, isEnableCADPA, cadpaAgeLimit, useTiaoxiu);
  type.Field("uiOption", &AntiAddictionChannelConfig::UIOption);
  ENGINE_FIELD(relationConfig);
}

ENGINE_DESCRIBE(DistroInfo) {
  type.Field("id", &DistroInfo::Id);
  type.Field("name", &DistroInfo::Name);
  // Null or absent, the distribution has no list.
  type.Property(
      "grantTypes",
      [](const DistroInfo& distro) {
        return distro.GrantTypes ? std::optional(GrantTypeConverter{distro.GrantTypes}) : std::nullopt;
      },
      [](DistroInfo& distro, std::optional<GrantTypeConverter> read) {
        distro.GrantTypes = read ? std::move(read->list) : std::nullopt;
      });
  type.Field("profiles", &DistroInfo::Profiles);
  type.Field("realNameConfig", &DistroInfo::RealNameChannelConfig);
  type.Field("antiAddictionConfig", &DistroInfo::AntiAddictionChannelConfig);
  type.Field("subDistroIds", &DistroInfo::SubDistroInfos);
  type.Property(
      "showPrivacyPolicy",
      [](const DistroInfo& distro) { return static_cast<int>(distro.ShowPrivacyPolicy); },
      [](DistroInfo& distro, int kind) { distro.ShowPrivacyPolicy = static_cast<PrivacyPolicyKind>(kind); });
  type.Field("additionalRules", &DistroInfo::AdditionalRules);
  type.Field("buildConfig", &DistroInfo::BuildConfig);
}

ENGINE_DESCRIBE(GameConfig) {
  type.Annotate(Serializable{});
  type.Field("id", &GameConfig::Id);
  type.Field("name", &GameConfig::Name);
  type.Field("version", &GameConfig::Version);
  type.Field("distro", &GameConfig::Distro);
}

ENGINE_DESCRIBE(ProjectConfig) {
  type.Annotate(Serializable{});
  ENGINE_FIELDS(gameId, gameName, ageCADPA, tags);
}

ENGINE_DESCRIBE(EngineStates) {
  type.Annotate(Serializable{});
  ENGINE_FIELDS(NeedAgreePrivatePolicy, HasAgreePrivatePolicy, States);
}

ENGINE_DESCRIBE(GameConfigsFromRemote) {
  type.Annotate(Serializable{});
  type.Field("id", &GameConfigsFromRemote::Id);
  type.Field("name", &GameConfigsFromRemote::Name);
  type.Field("version", &GameConfigsFromRemote::Version);
  type.Field("distros", &GameConfigsFromRemote::Distros);
}

UniversalSdkType GameConfig::GetDefaultGrantTypeKey() const {
  const auto& grantTypes = Distro.GrantTypes;
  if (!grantTypes || grantTypes->empty()) return UniversalSdkType::Unknown;
  return GetSdkTypeFromGrantType(grantTypes->front().get());
}

std::optional<std::vector<UniversalSdkType>> GameConfig::GetAllGrantTypeKey() const {
  if (!Distro.GrantTypes) return std::nullopt;
  std::vector<UniversalSdkType> keys;
  for (const auto& grantType : *Distro.GrantTypes) keys.push_back(GetSdkTypeFromGrantType(grantType.get()));
  return keys;
}

void GameConfig::Trim() {
  for (std::string* text : {&Id, &Name, &Version}) *text = std::string(engine::Trim(*text));
}

}  // namespace sdk
