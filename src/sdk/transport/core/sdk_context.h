// The identity that every service request carries: distribution, device, locale, game version and
// language, game id, service library version and, once signed in, the session token. Once attached to the
// shared HTTP client, each change replaces its default header at once, in one step; a request takes a
// copy of the headers, so none goes out without one.
#pragma once

#include <memory>
#include <string>

#include "engine/net/http.h"
#include "sdk/transport/core/observable.h"

namespace sdk {

class SdkContext {
 public:
  static constexpr std::string_view kSdkVersion = "1.19.20.0";

  static std::unique_ptr<SdkContext> From(std::string distroId, std::string gameLang, std::string version,
                                          std::string gameId);

  // Attaches the client and writes every identity header onto it.
  std::shared_ptr<engine::HttpClient> PrepareHttpClient(std::shared_ptr<engine::HttpClient> client);
  const std::shared_ptr<engine::HttpClient>& HttpClient() const { return httpClient; }

  const std::string& DistroId() const { return distroId; }
  const std::string& UniqueId() const { return uniqueId; }
  const std::string& Locale() const { return locale; }
  const std::string& GameVersion() const { return gameVersion; }
  const std::string& GameLang() const { return gameLang; }
  const std::string& GameId() const { return gameId; }
  const std::string& SDKVersion() const { return sdkVersion; }
  const std::string& Token() const { return token; }

  void SetDistroId(std::string value);
  void SetUniqueId(std::string value);
  void SetLocale(std::string value);
  void SetGameVersion(std::string value);
  void SetSDKVersion(std::string value);
  void SetGameId(std::string value);
  // An empty token removes Authorization.
  void SetToken(std::string value);
  void SetGameLang(std::string value);

  // Accept-Language: the game language's culture (with the device's region when it names none), then the
  // device's own tag; and "x-game-lang".
  void SettingAcceptLanguage(const std::string& value);

 private:
  void SetHeader(std::string_view name, const std::string& value);

  std::shared_ptr<engine::HttpClient> httpClient;
  std::string distroId, uniqueId, locale, gameVersion, gameLang, gameId, sdkVersion, token;
};

// The device facts the context needs.
class NativeAdapter {
 public:
  static std::string GetUniqueId();
  std::string DeviceId();
  bool IsNetworkReachability();
  static std::string GetAndroidID();
  static std::string GetIOS_UUID();
};

// Lets the service core wait until the agent hub has its native SDKs ready.
class AgentAdaptor {
 public:
  static constexpr int kAttempts = 30;
  static constexpr double kRetryDelay = 0.5;

  class EnsureAgentHubInitializedRetryException : public std::runtime_error {
   public:
    EnsureAgentHubInitializedRetryException()
        : std::runtime_error("EnsureAgentHubInitializedRetryException") {}
  };

  // True once the hub is ready, retried every 500 ms; false after the 30th attempt. It never fails.
  Observable<bool> EnsureInitialized();
  void Login();
};

}  // namespace sdk
