// The one facade through which the game reaches its online services. The game's bridge boots it once at
// start-up: that builds the service core from the distribution, writes the identity headers and the
// 10-second time-out onto the shared HTTP client, installs the strict certificate check and waits for the
// core to be ready. Then the bridge adds the features one call each, in this order: accounts, real name,
// agreement, key-value save, mail, game save. Every feature is made on the one shared client, so all of
// them send the same identity and token.
//
// The accounts, real-name, game-save and mail features live in their own modules, which plug themselves in
// through the integration hooks below; a build without one logs that and goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/json.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/kit/util/native_util.h"
#include "sdk/transport/core/service_core.h"

namespace sdk {

class AgreementClient;
class Mail;
namespace tamsett {
class KVSaveClient;
}  // namespace tamsett
namespace accounts {
class AccountSdk;
class AccountSdkConfigBuilder;
}  // namespace accounts
namespace duskmere {
class GameSaveClient;
}  // namespace duskmere
namespace realname {
class RealNameClient;
class AntiAddictionClient;
}  // namespace realname

// Deployment settings of the game's service, read with the transport's settings. The real-name gateways
// and the internal suffix have no use until the real-name feature plugs in.
struct ServiceDeployment {
  ENGINE_RECORD(ServiceDeployment)

  std::string realNameGateway;          // The real-name service for players.
  std::string internalRealNameGateway;  // For a game gateway under the internal suffix.
  std::string internalDomainSuffix;
  // The maker's page about cloud saves, which the cloud-save window links to; by default the maker's site's.
  std::string cloudSaveWebUrl;

  std::string CloudSaveWebUrl() const;
};

class VelkaroService {
 public:
  // What the later feature modules provide. Each sets its fields of the facade.
  struct Integrations {
    std::function<void(VelkaroService&, const std::string& gateway)> realName;
    std::function<void(VelkaroService&)> mail;
    std::function<void(VelkaroService&)> gameSave;
    // The texts that follow the game's language: whether a language exists, and switching to it; the
    // account package's term table when none is plugged in.
    std::function<bool(const std::string& language)> hasLanguage;
    std::function<void(const std::string& language)> setLanguage;
  };
  static Integrations& Hooks();
  static inline ServiceDeployment Deployment{};

  // With the distribution of the streaming assets; the same facade for every later call, also while the
  // first still waits for the core.
  static Task<VelkaroService*> Bootstrap(SystemLanguage language);
  static Task<VelkaroService*> Bootstrap(std::string src, SystemLanguage language);
  static Task<VelkaroService*> _Bootstrap(GameConfig config, SystemLanguage language);
  static Task<VelkaroService*> _Bootstrap(GameConfig config, std::string language);
  // Throws before the first bootstrap.
  static VelkaroService& GetSdk();
  static bool HasSdk() { return static_cast<bool>(Sdk.owned); }
  // The game save's JSON rules, also those of the accounts' clients: 64-bit integers as digit strings
  // (and read from them), maps keyed by numbers as objects with the keys in the invariant form.
  static void AddEssentialConverters(engine::JsonOptions& read, engine::JsonWriteOptions& write);
  // For tests: forgets the facade, as a new program would start without one.
  static void Reset();

  VelkaroService(std::string endpoint, GameConfig config, std::string language);
  ~VelkaroService();

  VelkaroService& AddAccountsIntegration();
  VelkaroService& AddAccountsIntegration(
      std::function<void(accounts::AccountSdkConfigBuilder&)> buildOptions);
  VelkaroService& AddRealNameIntegration();
  VelkaroService& AddAgreementIntegration();
  VelkaroService& AddSaveIntegration();
  VelkaroService& AddMailIntegration();
  VelkaroService& AddDuskmereIntegration(bool isLocal);

  VelkaroService& SwitchCoreLanguage(SystemLanguage language);
  // Replaces the default header of that name.
  void AddContext(const std::string& key, const std::string& value);

  const std::string& RealNameGateway() const { return _realNameGateWay; }
  std::shared_ptr<engine::HttpClient> HttpClient() const { return _httpClient; }

  std::unique_ptr<VelkaroServiceCore> Core;
  GameConfig Config;
  std::shared_ptr<accounts::AccountSdk> Accounts;
  std::shared_ptr<sdk::Mail> Mail;
  std::shared_ptr<tamsett::KVSaveClient> Save;
  std::shared_ptr<duskmere::GameSaveClient> GameSave;
  std::unique_ptr<AgreementClient> Agreement;
  std::shared_ptr<realname::RealNameClient> RealName;
  std::shared_ptr<realname::AntiAddictionClient> AntiAddiction;

 private:
  static Task<VelkaroService*> Finish(VelkaroService* sdk);

  // The facade is taken down by Reset, never by the program's exit: its features unsubscribe from events that
  // live in other statics, which the exit may already have destroyed. At exit it stays reachable, unfreed.
  struct Holder {
    ~Holder() { atExit = owned.release(); }
    std::unique_ptr<VelkaroService> owned;
    static inline VelkaroService* atExit = nullptr;
  };
  static inline Holder Sdk;
  std::shared_ptr<engine::HttpClient> _httpClient;
  std::string _realNameGateWay;
};

}  // namespace sdk
