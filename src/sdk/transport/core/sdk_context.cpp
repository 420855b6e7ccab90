#include "sdk/transport/core/sdk_context.h"

#include "engine/core/clock.h"
#include "engine/net/device.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/util/log_utils.h"
#include "sdk/kit/util/native_util.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/webview/language_id_transformer.h"

namespace sdk {

namespace {

// Such as "en-US", from the device's language and region.
std::string DeviceTag() { return engine::DeviceFacts::Language() + "-" + engine::DeviceFacts::Region(); }

}  // namespace

std::unique_ptr<SdkContext> SdkContext::From(std::string distroId, std::string gameLang, std::string version,
                                             std::string gameId) {
  auto context = std::make_unique<SdkContext>();
  context->gameLang = gameLang;
  context->SettingAcceptLanguage(gameLang);
  context->locale = DeviceTag();
  context->SetDistroId(std::move(distroId));
  context->SetUniqueId(NativeAdapter::GetUniqueId());
  context->SetSDKVersion(std::string(kSdkVersion));
  context->SetGameVersion(std::move(version));
  context->SetGameId(std::move(gameId));
  return context;
}

std::shared_ptr<engine::HttpClient> SdkContext::PrepareHttpClient(
    std::shared_ptr<engine::HttpClient> client) {
  httpClient = std::move(client);
  SetHeader("x-distro-id", distroId);
  SetHeader("x-unique-id", uniqueId);
  SetHeader("x-locale", locale);
  SetHeader("x-game-version", gameVersion);
  SetHeader("x-game-lang", gameLang);
  SetHeader("x-game-id", gameId);
  SetHeader("x-sdk-version", sdkVersion);
  SettingAcceptLanguage(gameLang);
  SetToken(token);
  return httpClient;
}

void SdkContext::SetHeader(std::string_view name, const std::string& value) {
  // The client replaces the header in one step, and refuses a value that could start a header of its own.
  if (httpClient) httpClient->SetDefaultHeader(name, value);
}

void SdkContext::SetDistroId(std::string value) { SetHeader("x-distro-id", distroId = std::move(value)); }
void SdkContext::SetUniqueId(std::string value) { SetHeader("x-unique-id", uniqueId = std::move(value)); }
void SdkContext::SetLocale(std::string value) { SetHeader("x-locale", locale = std::move(value)); }
void SdkContext::SetGameVersion(std::string value) {
  SetHeader("x-game-version", gameVersion = std::move(value));
}
void SdkContext::SetSDKVersion(std::string value) {
  SetHeader("x-sdk-version", sdkVersion = std::move(value));
}
void SdkContext::SetGameId(std::string value) { SetHeader("x-game-id", gameId = std::move(value)); }

void SdkContext::SetToken(std::string value) {
  token = std::move(value);
  // The session token never reaches a collected log or the log cache.
  LogUtils::AddSecret(token);
  if (!httpClient) return;
  if (token.empty()) {
    httpClient->RemoveDefaultHeader("Authorization");
  } else {
    httpClient->SetDefaultHeader("Authorization", "Bearer " + token);
  }
}

void SdkContext::SetGameLang(std::string value) {
  gameLang = std::move(value);
  SettingAcceptLanguage(gameLang);
}

void SdkContext::SettingAcceptLanguage(const std::string& value) {
  if (!httpClient) return;
  std::vector<std::string> languages;
  if (const auto id = LanguageIdTransformer::ToLanguageId(value)) {
    // A neutral culture, a language without a region, takes the device's region.
    const bool hasRegion =
        id->size() == 5 && (*id)[2] == '-' && std::isupper(static_cast<unsigned char>((*id)[3]));
    languages.push_back(hasRegion ? std::string(*id)
                                  : std::string(*id) + "-" + engine::DeviceFacts::Region());
  }
  languages.push_back(DeviceTag());
  httpClient->SetDefaultHeader("Accept-Language", languages);
  SetHeader("x-game-lang", value);
}

std::string NativeAdapter::GetUniqueId() { return NativeUtil::GetUniqueId(); }

std::string NativeAdapter::DeviceId() {
  const std::string uuid = NativeUtil::GetUUID();
  return uuid == "default_device_id" ? NativeUtil::GetDeviceUniqueIdentifier() : uuid;
}

bool NativeAdapter::IsNetworkReachability() { return engine::DeviceFacts::IsNetworkReachable(); }
std::string NativeAdapter::GetAndroidID() { return NativeUtil::GetAndroidID(); }
std::string NativeAdapter::GetIOS_UUID() { return NativeUtil::GetIOS_UUID(); }

Observable<bool> AgentAdaptor::EnsureInitialized() {
  return Observable<bool>::Defer([]() -> Task<bool> {
           const bool inited = AgentHub::Instance().Inited();
           LogHelper::Instance().Log(fmt::format("Called and retrying... {}", inited ? "True" : "False"));
           if (!inited) {
             LogHelper::Instance().LogError(
                 fmt::format("agentHub not ready... {}", inited ? "True" : "False"));
             throw EnsureAgentHubInitializedRetryException();
           }
           co_return true;
         })
      .Retry(kAttempts, kRetryDelay,
             [](std::exception_ptr failure) {
               try {
                 std::rethrow_exception(failure);
               } catch (const std::exception& error) {
                 LogHelper::Instance().Log(std::string("retrying... ") + engine::LogText(error));
               }
             })
      .Catch([](std::exception_ptr failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& error) {
          LogHelper::Instance().LogError(engine::LogText(error));
        }
        return false;
      });
}

void AgentAdaptor::Login() { LogHelper::Instance().Log("Login"); }

}  // namespace sdk
