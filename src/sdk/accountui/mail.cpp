#include "sdk/accountui/mail.h"

#include "sdk/transport/core/velkaro_service.h"

namespace sdk {

using namespace mailservice;

Mail::Mail(std::shared_ptr<engine::HttpClient> httpClient) {
  const std::string baseUrl = httpClient->BaseAddress();
  Client = std::make_unique<MailClient>(baseUrl, std::move(httpClient));
}

Task<GetMailsResponse> Mail::GetMailsAsync(
    std::optional<engine::OrderedMap<std::string, std::string>> customArgs) {
  return Client->GetMailsAsync({.CustomArgs = std::move(customArgs)});
}

Task<ReadMailsResponse> Mail::ReadMailsAsync(std::vector<std::string> mailBoxIds) {
  return Client->ReadMailsAsync({.MailBoxIds = std::move(mailBoxIds)});
}

Task<AcceptAttachmentsResponse> Mail::AcceptAttachmentsAsync(std::vector<std::string> mailBoxIds) {
  return Client->AcceptAttachmentsAsync({.MailBoxIds = std::move(mailBoxIds)});
}

Task<DeleteMailsResponse> Mail::DeleteMailsAsync(std::vector<std::string> mailBoxIds) {
  return Client->DeleteMailsAsync({.MailBoxIds = std::move(mailBoxIds)});
}

Task<TagMailsResponse> Mail::TagMailsAsync(std::vector<std::string> mailBoxIds, MailTag tag) {
  return Client->TagMailsAsync({.MailBoxIds = std::move(mailBoxIds), .Tag = tag});
}

Task<UnTagMailsResponse> Mail::UnTagMailsAsync(std::vector<std::string> mailBoxIds) {
  return Client->UnTagMailsAsync({.MailBoxIds = std::move(mailBoxIds)});
}

namespace {

// The facade's mail integration: one feature on the shared client, made when the bridge adds mail.
const bool kPluggedIn = [] {
  VelkaroService::Hooks().mail = [](VelkaroService& service) {
    service.Mail = std::make_shared<Mail>(service.HttpClient());
  };
  return true;
}();

}  // namespace

}  // namespace sdk
