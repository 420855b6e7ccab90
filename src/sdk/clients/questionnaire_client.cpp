#include "sdk/clients/questionnaire_client.h"

#include "engine/reflect/type.h"

namespace sdk {

ENGINE_DESCRIBE(QuestionnaireRequest) { type.Field("url", &QuestionnaireRequest::Url); }
ENGINE_DESCRIBE(QuestionnaireInfo) { type.Field("url", &QuestionnaireInfo::Url); }
ENGINE_DESCRIBE(AnswerStatusReply) { type.Field("answered", &AnswerStatusReply::Answered); }

Task<QuestionnaireInfo> QuestionnaireClient::GetByUrlAsync(QuestionnaireRequest body,
                                                           engine::CancellationToken token) {
  return CallWith<QuestionnaireInfo>({.method = "POST", .path = "/Questionnaire/GetByUrl"}, body, token);
}

Task<AnswerStatusReply> QuestionnaireClient::AnswerStatusAsync(QuestionnaireRequest body,
                                                               engine::CancellationToken token) {
  return CallWith<AnswerStatusReply>({.method = "POST", .path = "/Questionnaire/AnswerStatus"}, body, token);
}

Task<std::string> AccessTokenClient::GetAsync(engine::CancellationToken token) {
  return Call<std::string>({.method = "GET", .path = "/AccessToken/Get"}, token);
}

Task<void> AccessTokenClient::RefreshAsync(engine::CancellationToken token) {
  return Call<void>({.method = "PUT", .path = "/AccessToken/Refresh", .hasReply = false}, token);
}

}  // namespace sdk
