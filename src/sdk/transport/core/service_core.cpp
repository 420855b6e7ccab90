#include "sdk/transport/core/service_core.h"

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/net/device.h"
#include "engine/reflect/type.h"
#include "engine/render/graphics.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

ENGINE_DESCRIBE(DistroSetting) {
  type.Field("allowLogin", &DistroSetting::AllowLogin);
  type.Field("loginDenyMessage", &DistroSetting::LoginDenyMessage);
  type.Field("allowNewPlayer", &DistroSetting::AllowNewPlayer);
  type.Field("newPlayerDenyMessage", &DistroSetting::NewPlayerDenyMessage);
}

namespace {

constexpr int kInternalError = 1;
constexpr int kUnknownError = 4;

bool UsesComplexPasswordCheck(const GameConfig& config) {
  // A distribution without additional rules asks for nothing.
  return config.Distro.AdditionalRules && config.Distro.AdditionalRules->UseComplexPasswordCheck;
}

// The HTTP failure beneath a client's wrapping, if there is one.
const engine::HttpError* HttpFailureOf(std::exception_ptr error, std::optional<engine::HttpError>& holder) {
  try {
    std::rethrow_exception(error);
  } catch (const engine::HttpError& failure) {
    holder = failure;
  } catch (const ApiException& failure) {
    if (!failure.InnerException) return nullptr;
    try {
      std::rethrow_exception(failure.InnerException);
    } catch (const engine::HttpError& inner) {
      holder = inner;
    } catch (...) {
    }
  } catch (...) {
  }
  return holder ? &*holder : nullptr;
}

// A decimal count of milliseconds, nothing else.
std::optional<engine::DateTime> TimeOf(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 18) return std::nullopt;
  int64_t milliseconds = 0;
  size_t start = (*text)[0] == '-' ? 1 : 0;
  if (start == text->size()) return std::nullopt;
  for (size_t i = start; i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c < '0' || c > '9') return std::nullopt;
    milliseconds = milliseconds * 10 + (c - '0');
  }
  if (start) milliseconds = -milliseconds;
  return engine::DateTime{engine::DateTime::kUnixEpochTicks + milliseconds * 10'000};
}

}  // namespace

VelkaroServiceCore::VelkaroServiceCore(std::string endpoint, std::string language, sdk::GameConfig config)
    : Endpoint(std::move(endpoint)), GameConfig(std::move(config)) {
  std::string version = GameConfig.Version;
  if (version.empty()) version = engine::Application::Config().version;
  Context = SdkContext::From(GameConfig.Distro.Id, std::move(language), std::move(version), GameConfig.Id);
  Cache = std::make_unique<SdkCache>(GameConfig.Id);
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), false);
  LogHelper::IsShowLog = true;
  JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
  auto dataAgent = std::make_shared<ConcreteDataFileAgent>();
  DataHelper::Instance().Init(dataAgent, dataAgent, false);

  const SdkConfigBuild& build = GameConfig.Distro.getSdkConfigBuild();
  const bool landscape = sdk::WebViewClient::IsLandscape(engine::DeviceFacts::Orientation());
  const engine::Vec2i screen = engine::Graphics::ScreenSize();
  sdk::WebViewClient::SetGameOrientationAndSize(
      landscape ? GameOrientation::LandscapeAuto : GameOrientation::PortraitAuto,
      std::max(screen.x, screen.y), std::min(screen.x, screen.y));
  WebViewClient =
      std::make_shared<sdk::WebViewClient>(WebviewSetting{.OpenPdns = build.usePDns,
                                                          .IsFullScreen = true,
                                                          .IsShowToolBar = true,
                                                          .IsShowSpinnerWhileLoading = true,
                                                          .UserAgent = WebViewUserAgent(GameConfig)});
  WebViewClient->OnJSMessageReceived.Subscribe(&OnJsMessageReceived);

  if (auto found = build.appParams.find(std::string(SdkConfigBuild::kCAPolicy));
      found != build.appParams.end()) {
    if (const auto policy = ParseCAPolicy(found->second)) {
      Policy = *policy;
      LogHelper::Instance().Log("caPolicy:" + std::string(engine::EnumText(Policy)));
    }
  }
  Client = std::make_unique<VelkaroSdkHttpClient>(Endpoint, build.usePDns, Policy);
}

std::string VelkaroServiceCore::WebViewUserAgent(const sdk::GameConfig& config) {
  std::string agent(sdk::WebViewClient::kServiceUserAgent);
  if (UsesComplexPasswordCheck(config)) agent += sdk::WebViewClient::kComplexPasswordUserAgent;
  return agent;
}

std::optional<CertificateValidationPolicy> VelkaroServiceCore::ParseCAPolicy(std::string_view text) {
  using enum CertificateValidationPolicy;
  for (const CertificateValidationPolicy policy : {TrustAll, Loose, ValidateVelkaroHosts}) {
    if (text == engine::EnumText(policy) || text == std::to_string(static_cast<int>(policy))) return policy;
  }
  return std::nullopt;
}

Task<> VelkaroServiceCore::EnsureInitialized() {
  co_await AgentAdaptor.EnsureInitialized().Subscribe();
  if (!GameConfig.Distro.IsBlendDistro()) co_return;
  // A host that does not answer names no channel, which no table holds.
  const std::string channel = AgentHub::Exists() ? AgentHub::Instance().callGetChannelId() : std::string();
  if (channel.empty()) co_return;
  const auto found = GameConfig.Distro.SubDistroInfos->find(channel);
  if (found == GameConfig.Distro.SubDistroInfos->end()) co_return;
  GameConfig.Distro.Id = found->second.Id;
  Context->SetDistroId(found->second.Id);
}

AnnouncementClient& VelkaroServiceCore::GetAnnouncementClient() {
  if (!announcement) announcement = std::make_unique<AnnouncementClient>("", HttpClient());
  return *announcement;
}

Observable<FetchAnnouncementsResult<AnnouncementOpenAPIModel>> VelkaroServiceCore::FetchAnnouncements(
    engine::DateTime serverTime) {
  AnnouncementClient* client = &GetAnnouncementClient();
  return FetchAnnouncements<AnnouncementOpenAPIModel>(serverTime,
                                                      [client] { return client->AnnouncementsAsync(); });
}

ConfiguratorClient& VelkaroServiceCore::GetConfiguratorClient() {
  if (!configurator) configurator = std::make_unique<ConfiguratorClient>("", HttpClient());
  return *configurator;
}
giftcode::GiftCodeClient& VelkaroServiceCore::GetGiftCodeClient() {
  if (!giftCode) giftCode = std::make_unique<giftcode::GiftCodeClient>("", HttpClient());
  return *giftCode;
}
QuestionnaireClient& VelkaroServiceCore::GetQuestionnaireClient() {
  if (!questionnaire) questionnaire = std::make_unique<QuestionnaireClient>("", HttpClient());
  return *questionnaire;
}
TimeClient& VelkaroServiceCore::GetTimeClient() {
  if (!time) time = std::make_unique<TimeClient>("", HttpClient());
  return *time;
}

int VelkaroServiceCore::KindOfFailure(std::exception_ptr error) {
  if (!error) return kUnknownError;
  std::optional<engine::HttpError> holder;
  if (const engine::HttpError* failure = HttpFailureOf(error, holder)) {
    if (failure->Kind() == engine::HttpErrorKind::Timeout ||
        failure->Kind() == engine::HttpErrorKind::Cancelled) {
      // A request that never answered did not fail: it was cancelled, at the time-out or by its caller.
      engine::LogError("Canceled");
      return kUnknownError;
    }
  }
  return kInternalError;
}

Task<FetchConfigurationsResult<std::string>> VelkaroServiceCore::FetchConfigurationText(
    ConfiguratorClient* client) {
  using Out = FetchConfigurationsResult<std::string>;
  std::exception_ptr failure;
  try {
    const ConfigurationInfo info = co_await client->ConfigurationsGetAsync();
    co_return Out::Ok(info.Configurations.value_or("null"));
  } catch (...) {
    // The client never throws as it starts: every failure, the offline refusal among them, is the request's.
    failure = std::current_exception();
  }
  co_return Out::Err({.Error = FetchConfigurationsErrorKind::UnknownError, .Exception = failure});
}

Observable<ExchangeGiftCodeResult> VelkaroServiceCore::ExchangeAsync(std::string giftCode,
                                                                     std::optional<std::string> requestId) {
  // One request for every subscriber.
  auto sent = std::make_shared<Task<ExchangeGiftCodeResult>>(
      [](giftcode::GiftCodeClient* client, std::string code,
         std::optional<std::string> request) -> Task<ExchangeGiftCodeResult> {
        try {
          const giftcode::ExchangeReply reply =
              co_await client->ExchangeAsync({.Code = std::move(code), .RequestId = std::move(request)});
          if (!reply.Content || reply.Content->empty())
            co_return ExchangeGiftCodeResult::Err({.Message = "Unknown Error", .StatusCode = 300});
          co_return ExchangeGiftCodeResult::Ok({.Guid = reply.Id, .PayLoad = *reply.Content});
        } catch (const ApiException& error) {
          ExchangeGiftCodeError result{.Message = error.what(), .StatusCode = error.StatusCode};
          if (error.Result.Msg || error.StatusCode == 400 || error.StatusCode == 401) {
            result.Message = error.Result.Msg.value_or("");
            result.StatusCode = error.Result.Error;
          }
          std::optional<engine::HttpError> holder;
          const engine::HttpError* failure = HttpFailureOf(std::current_exception(), holder);
          if (failure && failure->Kind() == engine::HttpErrorKind::Trust)
            result = {.Message = "Certificate AuthenticationException", .StatusCode = 510};
          co_return ExchangeGiftCodeResult::Err(std::move(result));
        } catch (...) {
        }
        co_return ExchangeGiftCodeResult::Err({.Message = "Unknown Error", .StatusCode = 300});
      }(&GetGiftCodeClient(), std::move(giftCode), std::move(requestId)));
  return Observable<ExchangeGiftCodeResult>::Defer([sent] { return *sent; });
}

Task<QuestionnaireInfo> VelkaroServiceCore::GetQuestionnaireAsync(std::string url) {
  return GetQuestionnaireClient().GetByUrlAsync({.Url = std::move(url)});
}

Observable<std::optional<std::string>> VelkaroServiceCore::GetQuestionnaire(std::string url) {
  return Observable<std::optional<std::string>>::Defer([this, url] {
    // A query that cannot start throws from here and ends the stream with its error.
    Task<QuestionnaireInfo> query = GetQuestionnaireAsync(url);
    const engine::TaskSource<std::optional<std::string>> answer;
    // A query that fails later answers nothing: the last copy of the source goes unanswered, which ends the
    // stream without a value, unlike a reply whose url is null.
    [](Task<QuestionnaireInfo> query, engine::TaskSource<std::optional<std::string>> answer) -> Task<> {
      try {
        answer.Complete((co_await query).Url);
      } catch (...) {
      }
    }(std::move(query), answer);
    return answer.GetTask();
  });
}

Observable<bool> VelkaroServiceCore::IsAnswered(std::string url) {
  auto answer = std::make_shared<Task<bool>>([](VelkaroServiceCore* core, std::string url) -> Task<bool> {
    if (url.empty()) co_return false;
    const std::string marker = "questionnaire_" + url + "_" + core->Context->Token();
    if (!core->Cache->GetString(marker).empty()) co_return true;
    try {
      const AnswerStatusReply reply = co_await core->GetQuestionnaireClient().AnswerStatusAsync({.Url = url});
      if (!reply.Answered) co_return false;
      core->Cache->SetString(marker, "1");
      co_return true;
    } catch (const std::exception& error) {
      engine::LogError("The questionnaire's answer could not be checked: {}", engine::LogText(error));
    }
    co_return false;
  }(this, std::move(url)));
  return Observable<bool>::Defer([answer] { return *answer; });
}

Observable<GetUtcDateTimeResult> VelkaroServiceCore::GetUtcDateTimeFromRemoteServerV2() {
  return Observable<GetUtcDateTimeResult>::Defer([this] {
    return [](Task<UtcNowResponse> request) -> Task<GetUtcDateTimeResult> {
      std::exception_ptr failure;
      try {
        const UtcNowResponse reply = co_await request;
        if (const auto time = TimeOf(reply.Time)) co_return GetUtcDateTimeResult::Ok(*time);
        engine::LogError("The server's time is not a whole number of milliseconds");
        co_return GetUtcDateTimeResult::Err({.Error = GetUtcDateTimeErrorKind::UnknownError});
      } catch (...) {
        failure = std::current_exception();
      }
      co_return GetUtcDateTimeResult::Err(
          {.Error = static_cast<GetUtcDateTimeErrorKind>(KindOfFailure(failure)), .Exception = failure});
    }(GetTimeClient().UtcNowAsync());
  });
}

Observable<std::optional<engine::DateTime>> VelkaroServiceCore::GetUtcDateTimeFromRemoteServer() {
  return Observable<std::optional<engine::DateTime>>::Defer([this] {
    return [](Task<UtcNowResponse> request) -> Task<std::optional<engine::DateTime>> {
      try {
        co_return TimeOf((co_await request).Time);
      } catch (...) {
        co_return std::nullopt;
      }
    }(GetTimeClient().UtcNowAsync());
  });
}

Task<DistroSetting> VelkaroServiceCore::SyncDistroSetting() {
  return [](std::shared_ptr<engine::HttpClient> client) -> Task<DistroSetting> {
    try {
      engine::HttpRequest request;
      request.method = "POST";
      request.url = "Distro/Setting";
      request.body = "";
      request.headers.Add("Content-Type", "text/plain; charset=utf-8");
      const engine::HttpResponse response = co_await client->Send(std::move(request));
      if (response.status != 200) {
        LogHelper::Instance().LogWarning(
            fmt::format("SyncDistroSetting failed: {}", HttpStatusName(response.status)));
        co_return DistroSetting{};
      }
      LogHelper::Instance().Log(
          fmt::format("SyncDistroSetting completed: {}", HttpStatusName(response.status)));
      // An empty body or null holds no rules, and the defaults stand.
      if (auto setting = engine::FromJsonBody<DistroSetting>(
              response.body, engine::ServiceJsonOptions("the distribution's setting")))
        co_return *setting;
    } catch (const std::exception& error) {
      LogHelper::Instance().LogWarning(std::string("SyncDistroSetting: ") + engine::LogText(error));
    }
    co_return DistroSetting{};
  }(HttpClient());
}

void VelkaroServiceCore::OnJsMessageReceived(sdk::WebViewClient& webView,
                                             const sdk::WebViewClient::JSMessage& message) {
  if (message.Path != "close") return;
  LogHelper::Instance().Log("received close webview message");
  webView.Close();
}

bool VelkaroServiceCore::HasPassedOneDay(engine::DateTime utcTime1, engine::DateTime utcTime2) {
  return double(utcTime2.ticks - utcTime1.ticks) / engine::DateTime::kTicksPerDay >= 1.0;
}

bool VelkaroServiceCore::IsAfterAndSameDay(engine::DateTime utcTime1, engine::DateTime utcTime2) {
  return utcTime1.Date() == utcTime2.Date() && utcTime1 > utcTime2;
}

bool VelkaroServiceCore::IsInSameWeek(engine::DateTime utcTime1, engine::DateTime utcTime2) {
  // Day 1 of the calendar was a Monday.
  const auto monday = [](engine::DateTime time) {
    const int64_t day = time.ticks / engine::DateTime::kTicksPerDay;
    return day - day % 7;
  };
  return monday(utcTime1) == monday(utcTime2);
}

std::optional<sdk::GameConfig> ConfigManager::From(const std::string& src) {
  try {
    const auto asset = engine::Assets::Load<engine::TextAsset>(src);
    if (!asset) throw std::runtime_error("no text asset named " + src);
    sdk::GameConfig config =
        engine::FromJson<sdk::GameConfig>(asset->text, engine::ServiceJsonOptions("the game configuration"));
    LogHelper::Instance().Log(R"({"label":"[game-config][dynamic-object]","src":")" + src + "\"}");
    return config;
  } catch (const std::exception& error) {
    LogHelper::Instance().LogError(std::string("game config parse failed ") + engine::LogText(error));
  }
  return std::nullopt;
}

}  // namespace sdk
