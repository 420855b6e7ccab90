#include "sdk/kit/config/sdk_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/kit/config/config_annotations.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

void TrimText(std::string& text) { text = std::string(engine::Trim(text)); }

}  // namespace

std::vector<BaseChannelTag> DefaultTagsOf(ChannelType channel) {
  switch (channel) {
    case ChannelType::IOS:
    case ChannelType::GooglePlay: return {BaseChannelTag::International};
    case ChannelType::ShangYou: return {BaseChannelTag::Polymerize};
    default: return {};
  }
}

ENGINE_DESCRIBE(AndroidAgentInfo) { ENGINE_FIELDS(androidAgent, version); }

std::string AndroidAgentInfo::GetAndroidPackageName() const {
  if (androidAgent == AndroidAgentType::None) return {};
  return "com.velkaro.sdk.agent:" + Lower(engine::EnumName(androidAgent));
}

std::string AndroidAgentInfo::packageNameWithVersion() const {
  const std::string package = GetAndroidPackageName();
  return package.empty() ? package : package + ":" + version;
}

ENGINE_DESCRIBE(AdConfig) { ENGINE_FIELDS(adType, adName, adId, sceneId); }

ENGINE_DESCRIBE(AgentConfig) {
  ENGINE_FIELDS(universalType, androidAgentInfo);
  ENGINE_FIELD(sdkParams).Annotate(SdkParamAttribute{});
}

ENGINE_DESCRIBE(AccountAgentConfig) {
  type.Base<AgentConfig>();
  ENGINE_FIELD(engineAgent);
}

ENGINE_DESCRIBE(AdAgentConfig) {
  type.Base<AgentConfig>();
  ENGINE_FIELDS(engineAgent, ads);
}

ENGINE_DESCRIBE(SpecialAgentConfig) {
  type.Base<AgentConfig>();
  ENGINE_FIELD(engineAgent);
}

std::string AccountAgentConfig::engineAgentName() const { return std::string(engine::EnumName(engineAgent)); }
std::string AdAgentConfig::engineAgentName() const { return std::string(engine::EnumName(engineAgent)); }
std::string SpecialAgentConfig::engineAgentName() const { return std::string(engine::EnumName(engineAgent)); }

namespace {

template <class Config, class Agent>
std::shared_ptr<Config> EmptyConfig(Agent agent) {
  auto config = std::make_shared<Config>();
  config->engineAgent = agent;
  config->androidAgentInfo = AndroidAgentInfo{};
  return config;
}

}  // namespace

std::shared_ptr<AccountAgentConfig> AccountAgentConfig::Empty() {
  return EmptyConfig<AccountAgentConfig>(EngineAccountAgent::EmptyAccountAgent);
}
std::shared_ptr<AdAgentConfig> AdAgentConfig::Empty() {
  return EmptyConfig<AdAgentConfig>(EngineAdAgent::EmptyAdAgent);
}
std::shared_ptr<SpecialAgentConfig> SpecialAgentConfig::Empty() {
  return EmptyConfig<SpecialAgentConfig>(EngineSpecialAgent::EmptySpecialAgent);
}

ENGINE_DESCRIBE(EngineSdkInfo) { ENGINE_FIELDS(sdkType, version); }

std::string EngineSdkInfo::GetEnginePackageName(EngineSdkType type) {
  return "com.velkaro.sdk.wrapper." + Lower(engine::EnumName(type));
}

std::string EngineSdkInfo::EnginePackageNameWithVersion() const {
  const std::string package = EnginePackageName();
  return engine::Trim(version).empty() ? package : package + "@" + version;
}

ENGINE_DESCRIBE(EngineSdkConfig) { ENGINE_FIELDS(sdkType, gradleDependencies); }

namespace {

using EngineSdkConfigs = engine::OrderedMap<EngineSdkType, EngineSdkConfig>;

EngineSdkConfigs& CachedSdkConfigs() {
  static EngineSdkConfigs configs;
  return configs;
}

// The configs that the build registered, apart from the cache that GetConfig fills.
EngineSdkConfigs& RegisteredSdkConfigs() {
  static EngineSdkConfigs configs;
  return configs;
}

engine::Path SdkConfigCacheFile() {
  return FileUtil::PersistentDataPath() / "Build" / "engine_sdk_configs.json";
}

}  // namespace

const EngineSdkConfig* EngineSdkConfig::GetConfig(EngineSdkType type) {
  if (type == EngineSdkType::None) return nullptr;
  EngineSdkConfigs& cache = CachedSdkConfigs();
  if (cache.empty()) {
    if (const std::optional<std::string> text = engine::ReadTextFile(SdkConfigCacheFile())) {
      engine::Guarded("reading the SDK build settings", [&] {
        engine::FromJson(*text, cache,
                         {.source = SdkConfigCacheFile().string(), .allowUnknownMembers = true});
      });
    }
  }
  if (const auto found = cache.find(type); found != cache.end()) return &found->second;
  if (const auto found = RegisteredSdkConfigs().find(type); found != RegisteredSdkConfigs().end()) {
    return &found->second;
  }
  return nullptr;
}

void EngineSdkConfig::CacheConfigBeforeBuild() {
  EngineSdkConfigs fresh;
  for (const EngineSdkType type : engine::EnumValues<EngineSdkType>()) {
    if (const EngineSdkConfig* config = GetConfig(type)) fresh[type] = *config;
  }
  CachedSdkConfigs() = fresh;
  const std::error_code error =
      engine::WriteFileAtomically(SdkConfigCacheFile(), engine::ToJson(fresh, true));
  if (error) engine::LogError("[MT] {}: {}", SdkConfigCacheFile().string(), error.message());
}

void EngineSdkConfig::Register(EngineSdkConfig config) {
  RegisteredSdkConfigs()[config.sdkType] = std::move(config);
}

ENGINE_DESCRIBE(SdkConfig) {
  ENGINE_FIELD(channelType).Annotate(ChannelNameGUIAttribute{}).Annotate(ConfigPropertyOrderAttribute{0});
  ENGINE_FIELD(usePDns).Annotate(ToggleDefaultAppParamAttribute::ForHttpDns());
  ENGINE_FIELD(packageName).Annotate(LimitChangeTextAttribute{});
  ENGINE_FIELD(appParams).Annotate(AppParamAttribute{});
  ENGINE_FIELD(tags).Annotate(ChannelTagsGUIAttribute{});
  ENGINE_FIELDS(accountAgentConfigs, adAgentConfigs, specialAgentConfigs);
  ENGINE_FIELD(engineSdks).Annotate(EngineSdkInfosGUIAttribute{});
}

std::optional<std::string> SdkConfig::AppParam(std::string_view key) const {
  const auto found = appParams.find(std::string(key));
  return found == appParams.end() ? std::nullopt : std::optional(found->second);
}

const std::set<std::string>& SdkConfig::FinalTags(bool afresh) const {
  if (finalTags && !afresh) return *finalTags;
  std::set<std::string> tagSet(tags.begin(), tags.end());
  for (const std::string& tag : DefaultTagAttribute::Of(channelType).tags) tagSet.insert(tag);
  finalTags = std::move(tagSet);
  return *finalTags;
}

bool SdkConfig::HasTag(std::string_view tag) const {
  return std::ranges::any_of(FinalTags(),
                             [&](const std::string& each) { return EqualIgnoringCase(each, tag); });
}

void SdkConfig::Trim() {
  TrimText(packageName);
  engine::OrderedMap<std::string, std::string> trimmed;
  for (const auto& [key, value] : appParams) {
    const auto [place, added] = trimmed.try_emplace(std::string(engine::Trim(key)), engine::Trim(value));
    if (!added)
      throw std::invalid_argument(fmt::format("appParams: the key \"{}\" is there twice", place->first));
  }
  appParams = std::move(trimmed);
}

ENGINE_DESCRIBE(SdkConfigBuild) {
  type.Base<SdkConfig>();
  ENGINE_FIELD(legacyIcon).Annotate(ResourceFieldAttribute{"Image"});
  ENGINE_FIELD(roundIcon).Annotate(ResourceFieldAttribute{"Image"});
  ENGINE_FIELD(adptiveForeground).Annotate(ResourceFieldAttribute{"Image"});
  ENGINE_FIELD(adptiveBackground).Annotate(ResourceFieldAttribute{"Image"});
  ENGINE_FIELD(cornerSign).Annotate(ResourceFieldAttribute{"Image"});
  ENGINE_FIELDS(targetSdkVersion, minSdkVersion, isArm64, isArm32, initApplication);
  ENGINE_FIELD(activated).Annotate(ActivateAttribute{});
}

SdkConfig SdkConfigBuild::CreateSdkConfig() const { return static_cast<const SdkConfig&>(*this); }

std::vector<std::string> SdkConfigBuild::GetSdkWrapperBundles() const {
  std::vector<std::string> bundles;
  const auto add = [&](const AgentConfig& config) {
    if (!config.androidAgentInfo) return;
    std::string bundle = config.androidAgentInfo->packageNameWithVersion();
    if (!bundle.empty()) bundles.push_back(std::move(bundle));
  };
  for (const auto& config : accountAgentConfigs) add(config);
  for (const auto& config : adAgentConfigs) add(config);
  for (const auto& config : specialAgentConfigs) add(config);
  return bundles;
}

std::vector<std::string> SdkConfigBuild::GetSdkWrapperNames() const {
  std::vector<std::string> names;
  for (const std::string& bundle : GetSdkWrapperBundles())
    names.push_back(bundle.substr(0, bundle.find(':')));
  return names;
}

void SdkConfigBuild::Trim() {
  for (std::string* text : {&legacyIcon, &roundIcon, &adptiveForeground, &adptiveBackground, &cornerSign}) {
    TrimText(*text);
  }
  SdkConfig::Trim();
}

SdkChannel::SdkChannel(std::string name) : Name(std::move(name)), channel(Lower(Name)) {}

ENGINE_DESCRIBE(iOSConfigData) { ENGINE_FIELDS(Local, ConfigName, TitleName, index); }

}  // namespace sdk
