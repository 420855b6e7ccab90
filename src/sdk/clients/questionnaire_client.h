// Questionnaires, which the service answers for the session the request carries, and the service's access
// token. Nothing in the game makes an AccessTokenClient yet; it is ready for the features that will.
#pragma once

#include "sdk/clients/service_client.h"

namespace sdk {

struct QuestionnaireRequest {
  ENGINE_RECORD(QuestionnaireRequest)

  std::optional<std::string> Url;
};

struct QuestionnaireInfo {
  ENGINE_RECORD(QuestionnaireInfo)

  std::optional<std::string> Url;
};

struct AnswerStatusReply {
  ENGINE_RECORD(AnswerStatusReply)

  bool Answered = false;  // May be absent; null fails the read.
};

class QuestionnaireClient final : public ServiceClient {
 public:
  QuestionnaireClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<QuestionnaireInfo> GetByUrlAsync(QuestionnaireRequest body, engine::CancellationToken token = {});
  Task<AnswerStatusReply> AnswerStatusAsync(QuestionnaireRequest body, engine::CancellationToken token = {});
};

class AccessTokenClient final : public ServiceClient {
 public:
  AccessTokenClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  // The reply is a JSON string.
  Task<std::string> GetAsync(engine::CancellationToken token = {});
  // Sends an empty body and reads nothing back.
  Task<void> RefreshAsync(engine::CancellationToken token = {});
};

}  // namespace sdk
