// What every service feature shares: the request identity, the caches, the log, the storage fronts, the
// SDK HTTP client for the game's service and the link to the agent hub, and the small services that the
// game asks for directly (remote configuration, gift codes, questionnaires, server time, the distribution's
// setting, announcements). The facade makes it once; it lives as long as the program.
//
// The streams are cold: each Subscribe sends its own request, and each ends with exactly one value, also
// when the request was cancelled by the shared client's time-out, so that nothing at start-up waits for ever.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "sdk/clients/announcement_client.h"
#include "sdk/clients/configurator_client.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/gift_code_client.h"
#include "sdk/clients/questionnaire_client.h"
#include "sdk/clients/time_client.h"
#include "sdk/kit/config/game_config.h"
#include "sdk/transport/core/observable.h"
#include "sdk/transport/core/result.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/sdk_http_client.h"
#include "sdk/transport/core/storage.h"
#include "sdk/transport/webview/web_view_client.h"

namespace sdk {

ENGINE_ENUM(FetchAnnouncementsErrorKind, InternalError = 1, NetworkNotReachable = 2,
            JsonSerializationError = 3, UnknownError = 4);
ENGINE_ENUM(GetUtcDateTimeErrorKind, InternalError = 1, NetworkNotReachable = 2, JsonSerializationError = 3,
            UnknownError = 4);
ENGINE_ENUM(FetchConfigurationsErrorKind, InternalError = 1, NetworkNotReachable = 2,
            JsonSerializationError = 3, UnknownError = 4);

// A redeemed gift.
struct GiftInfo {
  std::string Guid;     // GUID text, the reply's id.
  std::string PayLoad;  // The gift's content, JSON text for the game to read.
};

struct ExchangeGiftCodeError {
  std::string Message;
  int StatusCode = 0;

  std::string ToString() const { return std::to_string(StatusCode) + " " + Message; }
};

// The server's rules for the distribution. Without an answer, everything is allowed.
struct DistroSetting {
  ENGINE_RECORD(DistroSetting)

  bool AllowLogin = true;
  std::string LoginDenyMessage;
  bool AllowNewPlayer = true;
  std::string NewPlayerDenyMessage;
};

// All instants are UTC, at offset zero.
using GetUtcDateTimeResult = Result<engine::DateTime, Failure<GetUtcDateTimeErrorKind>>;
template <class T>
using FetchConfigurationsResult = Result<T, Failure<FetchConfigurationsErrorKind>>;
using ExchangeGiftCodeResult = Result<GiftInfo, ExchangeGiftCodeError>;
template <class Announcement>
using FetchAnnouncementsResult = Result<std::vector<Announcement>, Failure<FetchAnnouncementsErrorKind>>;

// An announcement's bounds as instants, whether its record holds them with their offset or without.
inline engine::DateTime UtcOf(const engine::DateTime& time) { return time; }
inline engine::DateTime UtcOf(const DateTimeOffset& time) { return time.Utc(); }

// Unused by the core: name resolution over HTTP is the build configuration's to switch.
struct VelkaroServiceCoreOptions {
  bool EnableCustomDNSResolver = false;
};

class VelkaroServiceCore {
 public:
  // The in-app web view module installs this; without it the core has no web view. It receives the
  // user agent suffix and whether pages resolve names over HTTP.
  static inline std::function<std::shared_ptr<sdk::WebViewClient>(const std::string& userAgent,
                                                                  bool openPdns)>
      MakeWebView;

  VelkaroServiceCore(std::string endpoint, std::string language, GameConfig config);

  // Waits for the agent hub (30 attempts, 500 ms apart, and goes on either way), then takes the
  // sub-distribution's id for a blended distribution.
  Task<> EnsureInitialized();

  // The one announcement client, made on first use over the transport's HTTP client.
  AnnouncementClient& GetAnnouncementClient();
  ConfiguratorClient& GetConfiguratorClient();
  giftcode::GiftCodeClient& GetGiftCodeClient();
  QuestionnaireClient& GetQuestionnaireClient();
  TimeClient& GetTimeClient();
  std::shared_ptr<engine::HttpClient> HttpClient() const { return Client->Client.AsHttpClient(); }

  // The announcements in force at serverTime, in the server's order, as the core's own client lists them.
  Observable<FetchAnnouncementsResult<AnnouncementOpenAPIModel>> FetchAnnouncements(
      engine::DateTime serverTime);
  // The same over a request handed in. Both window bounds are inclusive.
  template <class Announcement>
  Observable<FetchAnnouncementsResult<Announcement>> FetchAnnouncements(
      engine::DateTime serverTime, std::function<Task<std::vector<Announcement>>()> request);

  // The remote configuration's text read as T.
  template <class T>
  Observable<FetchConfigurationsResult<T>> FetchServerDynamicConfig();

  // Sends at once; every subscriber gets the outcome of that one request.
  // `requestId`, when given, names the redemption: sent again, it is answered as it was the first time.
  Observable<ExchangeGiftCodeResult> ExchangeAsync(std::string giftCode,
                                                   std::optional<std::string> requestId = std::nullopt);

  Task<QuestionnaireInfo> GetQuestionnaireAsync(std::string url);
  // The reply's url, none when the reply has none. Fails when the query cannot start; a query that fails
  // later ends with no value at all (its task is dropped, never completed).
  Observable<std::optional<std::string>> GetQuestionnaire(std::string url);
  // True once the service said so for this url and session, remembered in the cache. Never fails.
  Observable<bool> IsAnswered(std::string url);

  Observable<GetUtcDateTimeResult> GetUtcDateTimeFromRemoteServerV2();
  // Nothing for a request that failed or a time that does not read; the poller tries again later.
  Observable<std::optional<engine::DateTime>> GetUtcDateTimeFromRemoteServer();

  // Never fails: anything but a readable 200 gives the defaults, which allow login.
  Task<DistroSetting> SyncDistroSetting();

  static bool HasPassedOneDay(engine::DateTime utcTime1, engine::DateTime utcTime2);
  static bool IsAfterAndSameDay(engine::DateTime utcTime1, engine::DateTime utcTime2);
  static bool IsInSameWeek(engine::DateTime utcTime1, engine::DateTime utcTime2);
  // A page's "close" message closes its web view; the others are for the features that opened it.
  static void OnJsMessageReceived(sdk::WebViewClient& webView, const sdk::WebViewClient::JSMessage& message);

  // "CAPolicy" of the build's app parameters: only 0, 1, 2 and the three names count.
  static std::optional<CertificateValidationPolicy> ParseCAPolicy(std::string_view text);
  // The user agent suffix of the core's web pages.
  static std::string WebViewUserAgent(const GameConfig& config);

  std::unique_ptr<SdkContext> Context;
  std::unique_ptr<SdkCache> Cache;
  std::unique_ptr<VelkaroSdkHttpClient> Client;
  AgentAdaptor AgentAdaptor;
  std::string Endpoint;
  GameConfig GameConfig;
  std::shared_ptr<sdk::WebViewClient> WebViewClient;
  CertificateValidationPolicy Policy = CertificateValidationPolicy::ValidateVelkaroHosts;

 private:
  static Task<FetchConfigurationsResult<std::string>> FetchConfigurationText(ConfiguratorClient* client);
  template <class Announcement>
  static Task<FetchAnnouncementsResult<Announcement>> FetchAnnouncementsOnce(
      engine::DateTime serverTime, std::function<Task<std::vector<Announcement>>()> request);
  // The kind of a failed request: UnknownError for a cancelled one, whose status goes to the error log, or
  // one without a cause.
  static int KindOfFailure(std::exception_ptr error);

  std::unique_ptr<AnnouncementClient> announcement;
  std::unique_ptr<ConfiguratorClient> configurator;
  std::unique_ptr<giftcode::GiftCodeClient> giftCode;
  std::unique_ptr<QuestionnaireClient> questionnaire;
  std::unique_ptr<TimeClient> time;
};

// Reads a game configuration from a text asset of the packaged content; none, logged, when it does not.
class ConfigManager {
 public:
  // The configuration's grant types are read by the kit's own converter: "Password" is the password way,
  // any other type a native one.
  using GrantTypeConverter = sdk::GrantTypeConverter;

  static std::optional<sdk::GameConfig> From(const std::string& src);
};

template <class Announcement>
Observable<FetchAnnouncementsResult<Announcement>> VelkaroServiceCore::FetchAnnouncements(
    engine::DateTime serverTime, std::function<Task<std::vector<Announcement>>()> request) {
  return Observable<FetchAnnouncementsResult<Announcement>>::Defer(
      [serverTime, request] { return FetchAnnouncementsOnce<Announcement>(serverTime, request); });
}

template <class Announcement>
Task<FetchAnnouncementsResult<Announcement>> VelkaroServiceCore::FetchAnnouncementsOnce(
    engine::DateTime serverTime, std::function<Task<std::vector<Announcement>>()> request) {
  using Out = FetchAnnouncementsResult<Announcement>;
  std::exception_ptr failure;
  try {
    std::vector<Announcement> all = co_await request();
    std::vector<Announcement> kept;
    for (Announcement& announcement : all) {
      if (UtcOf(announcement.AvailableSince) > serverTime) continue;
      if (announcement.AvailableUntil && UtcOf(*announcement.AvailableUntil) < serverTime) continue;
      kept.push_back(std::move(announcement));
    }
    co_return Out::Ok(std::move(kept));
  } catch (...) {
    failure = std::current_exception();
  }
  co_return Out::Err(
      {.Error = static_cast<FetchAnnouncementsErrorKind>(KindOfFailure(failure)), .Exception = failure});
}

template <class T>
Observable<FetchConfigurationsResult<T>> VelkaroServiceCore::FetchServerDynamicConfig() {
  return Observable<FetchConfigurationsResult<T>>::Defer([this]() -> Task<FetchConfigurationsResult<T>> {
    return [](ConfiguratorClient* client) -> Task<FetchConfigurationsResult<T>> {
      const FetchConfigurationsResult<std::string> text = co_await FetchConfigurationText(client);
      if (!text.IsOk()) co_return FetchConfigurationsResult<T>::Err(text.Error);
      try {
        // A game without a record yet has an empty text, or null: that is the type's defaults.
        T value{};
        const std::string_view blank = " \t\r\n";
        const size_t first = text.Data.find_first_not_of(blank);
        const std::string_view trimmed =
            first == std::string::npos
                ? std::string_view()
                : std::string_view(text.Data).substr(first, text.Data.find_last_not_of(blank) - first + 1);
        if (!trimmed.empty() && trimmed != "null") {
          engine::FromJson(
              text.Data, value,
              engine::JsonOptions{.source = "the remote configuration", .allowUnknownMembers = true});
        }
        co_return FetchConfigurationsResult<T>::Ok(std::move(value));
      } catch (const engine::DataError&) {
        co_return FetchConfigurationsResult<T>::Err(
            {.Error = FetchConfigurationsErrorKind::JsonSerializationError,
             .Exception = std::current_exception()});
      }
    }(&GetConfiguratorClient());
  });
}

}  // namespace sdk
