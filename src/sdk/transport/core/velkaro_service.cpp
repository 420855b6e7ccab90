/*
 * Creates and stores the single facade and attaches features to it. Both Bootstrap overloads read
 * a configuration and meet in _Bootstrap, which puts the facade into the static holder and lets
 * Finish wait for the core. The Add methods then fill in the facade's fields and return it, so
 * calls can be chained. Deployment must be filled before the facade is constructed, and a hook
 * must be set before the Add call that looks for it.
 */
#include "sdk/transport/core/velkaro_service.h"

#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/localization.h"
#include "sdk/clients/agreement_client.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/kit/config/sdk_config_manager.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

ENGINE_DESCRIBE(ServiceDeployment) {
  type.Field("realNameGateway", &ServiceDeployment::realNameGateway);
  type.Field("internalRealNameGateway", &ServiceDeployment::internalRealNameGateway);
  type.Field("internalDomainSuffix", &ServiceDeployment::internalDomainSuffix);
  type.Field("cloudSaveWebUrl", &ServiceDeployment::cloudSaveWebUrl);
}

// A configured page wins over the one built from the maker's domain. With neither set the result
// is empty, so callers must be ready for no page.
std::string ServiceDeployment::CloudSaveWebUrl() const {
  if (!cloudSaveWebUrl.empty()) return cloudSaveWebUrl;
  const std::string& domain = TransportSettings::Current().makerDomain;
  return domain.empty() ? "" : "https://www." + domain + "/cloud-save";
}

namespace {

// Reduces an address to its host by cutting scheme, path, user part and port in that order. The
// path goes before the search for '@', because a path may contain one: "host:8443/a@b" becomes
// "host:8443", then "host".
std::string HostOf(const std::string& address) {
  std::string host = address;
  if (const size_t scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  // A bracketed IPv6 host contains colons itself, so it ends at the bracket and not at the first
  // colon. Without a closing bracket, npos + 1 wraps to 0 and the result is empty.
  if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

}  // namespace

// The static is built on the first call, so a module may register its hooks even while other
// statics are still being initialised.
VelkaroService::Integrations& VelkaroService::Hooks() {
  static Integrations hooks;
  return hooks;
}

// Config takes its copy before the body moves config into the core. The real-name gateway starts
// as the players' one and changes only in AddRealNameIntegration.
VelkaroService::VelkaroService(std::string endpoint, GameConfig config, std::string language)
    : Config(config), _realNameGateWay(Deployment.realNameGateway) {
  Core = std::make_unique<VelkaroServiceCore>(std::move(endpoint), std::move(language), std::move(config));
  // Needs the finished core: both the raw client and the context that prepares it are reached
  // through it.
  _httpClient = Core->Context->PrepareHttpClient(Core->Client->Client.AsHttpClient());
  _httpClient->SetTimeout(std::chrono::seconds(10));
  RPCClient::InstallGlobalStrictVelkaroCertificateValidation();
}

// Defined here because the header only declares AgreementClient, and its unique_ptr needs the full
// type to delete it.
VelkaroService::~VelkaroService() = default;

// Each of these is a coroutine that runs to its first wait at once, so a configuration that does not read or
// a facade that cannot be built ends the returned task with the error, and the facade is stored before any
// wait.
Task<VelkaroService*> VelkaroService::Bootstrap(SystemLanguage language) {
  // The configuration is read before the stored facade is looked up, so even a later call fails
  // when it cannot be read.
  const GameConfig* config = SdkConfigManager::gameConfig();
  if (!config) throw std::runtime_error("the distribution's configuration could not be read");
  co_return co_await _Bootstrap(*config, language);
}

Task<VelkaroService*> VelkaroService::Bootstrap(std::string src, SystemLanguage language) {
  std::optional<GameConfig> config = ConfigManager::From(src);
  if (!config) throw std::runtime_error("the game configuration " + src + " could not be read");
  co_return co_await _Bootstrap(std::move(*config), language);
}

Task<VelkaroService*> VelkaroService::_Bootstrap(GameConfig config, SystemLanguage language) {
  return _Bootstrap(std::move(config), std::string(engine::EnumText(language)));
}

Task<VelkaroService*> VelkaroService::_Bootstrap(GameConfig config, std::string language) {
  // Once a facade exists, the config and language of this call are dropped.
  if (Sdk.owned) co_return Sdk.owned.get();
  Sdk.owned = std::make_unique<VelkaroService>(TransportSettings::Current().endpoint, std::move(config),
                                               std::move(language));
  co_return co_await Finish(Sdk.owned.get());
}

// sdk is a plain pointer to what the holder owns, so Reset must not run while this waits.
Task<VelkaroService*> VelkaroService::Finish(VelkaroService* sdk) {
  co_await sdk->Core->EnsureInitialized();
  co_return sdk;
}

VelkaroService& VelkaroService::GetSdk() {
  if (!Sdk.owned) {
    engine::LogError("先调用初始化");
    throw std::logic_error("先调用初始化");
  }
  return *Sdk.owned;
}

// Destroys the facade, so pointers from Bootstrap and references from GetSdk must not be used
// afterwards.
void VelkaroService::Reset() { Sdk.owned.reset(); }

// Readers that keep numbers as doubles lose integers above 2^53; 9007199254740993 would arrive as
// 9007199254740992. As text it stays exact, and the read option is the counterpart that turns the
// digits back into integers.
void VelkaroService::AddEssentialConverters(engine::JsonOptions& read, engine::JsonWriteOptions& write) {
  write.int64AsText = true;
  read.integersFromText = true;
  write.numberKeysAsNames = true;
}

// The account package gets a plain pointer to the core. Core is declared before Accounts, so on
// destruction the facade lets go of Accounts first.
VelkaroService& VelkaroService::AddAccountsIntegration() {
  Accounts = accounts::AccountSdk::Bootstrap({.Core = Core.get(), .Config = Config});
  return *this;
}

VelkaroService& VelkaroService::AddAccountsIntegration(
    std::function<void(accounts::AccountSdkConfigBuilder&)> buildOptions) {
  // The builder works on a copy, so the facade's own Config keeps its values.
  GameConfig config = Config;
  Accounts = accounts::AccountSdk::Bootstrap(
      {.Core = Core.get(), .Config = accounts::AccountSdkConfigBuilder::Build(config, buildOptions)});
  return *this;
}

VelkaroService& VelkaroService::AddRealNameIntegration() {
  const std::string host = HostOf(_httpClient->BaseAddress());
  const std::string& suffix = Deployment.internalDomainSuffix;
  // Every string ends with an empty suffix, so without the first test an unset suffix would send
  // all games to the internal gateway. With the suffix ".corp", the host "game.corp" switches and
  // "game.net" does not.
  if (!suffix.empty() && host.ends_with(suffix)) _realNameGateWay = Deployment.internalRealNameGateway;
  LogHelper::Instance().Log("[MT] Detected the current game gateway as: " + host +
                            ", automatically adjusting the real-name gateway to: " + _realNameGateWay + ".");
  if (Hooks().realName) {
    Hooks().realName(*this, _realNameGateWay);
  } else {
    engine::LogWarning("This build has no real-name feature");
  }
  return *this;
}

VelkaroService& VelkaroService::AddAgreementIntegration() {
  // The facade keeps ownership of the client; the manager is handed a plain pointer to it.
  Agreement = std::make_unique<AgreementClient>("", Core->HttpClient());
  PrivacyViewManager& manager = PrivacyViewManager::Instance();
  manager.SetCommonHttpClient(Agreement.get());
  manager.SetWebClient(Core->WebViewClient);
  return *this;
}

VelkaroService& VelkaroService::AddSaveIntegration() {
  // Save files travel as Base64 text, which packs well.
  Save = std::make_shared<tamsett::KVSaveClient>("", _httpClient);
  // Base64 spends 8 bits on every 6 bits of data, so compression can win back about a quarter even
  // when the save itself is already packed.
  Save->EnableRequestCompression = true;
  return *this;
}

VelkaroService& VelkaroService::AddMailIntegration() {
  if (Hooks().mail) {
    Hooks().mail(*this);
  } else {
    engine::LogWarning("This build has no mail");
  }
  return *this;
}

VelkaroService& VelkaroService::AddDuskmereIntegration(bool) {
  // The game service is reached over the facade's own shared client, with its identity and token.
  if (Hooks().gameSave) {
    Hooks().gameSave(*this);
  } else {
    GameSave = std::make_shared<duskmere::GameSaveClient>(std::nullopt, _httpClient);
  }
  return *this;
}

VelkaroService& VelkaroService::SwitchCoreLanguage(SystemLanguage language) {
  const std::string name(engine::EnumText(language));
  // The core gets the enum's name unchanged; the renaming and the fallback below concern only the
  // texts.
  Core->Context->SetGameLang(name);
  std::string package = name == "ChineseSimplified" ? "Chinese" : name;
  // The account package's texts follow the game's language unless a build plugs in texts of its own.
  const Integrations& hooks = Hooks();
  // The two language hooks are tested separately, so a build should plug in both. With only one,
  // the check and the switch would use different text tables.
  const auto has = hooks.hasLanguage ? hooks.hasLanguage : &accounts::ConcreteLocalization::HasLanguage;
  // A language without texts falls back to the system's, while the core keeps the requested one.
  if (!has(package)) package = engine::EnumText(AreaDetectUtil::CurrentSystemLanguage());
  if (hooks.setLanguage) {
    hooks.setLanguage(package);
  } else {
    accounts::Localization::Instance().SetCurrentLanguage(package);
  }
  return *this;
}

// The header sits on the shared client, so it also goes out with requests of features added
// earlier on it.
void VelkaroService::AddContext(const std::string& key, const std::string& value) {
  _httpClient->SetDefaultHeader(key, value);
}

}  // namespace sdk
