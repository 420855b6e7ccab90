// The game's door to the player's mailbox: plain arguments in, the service's reply record out. It keeps
// nothing between calls; keeping the player's list of mails consistent is the caller's task, and so are
// failures, which reach the caller unchanged as the client raised them.
#pragma once

#include <memory>
#include <optional>

#include "sdk/accountui/mail_client.h"

namespace sdk {

class Mail {
 public:
  // On the shared client, whose base address is the service endpoint.
  explicit Mail(std::shared_ptr<engine::HttpClient> httpClient);

  // The arguments are written out before the call returns, so the caller may reuse them at once.
  Task<mailservice::GetMailsResponse> GetMailsAsync(
      std::optional<engine::OrderedMap<std::string, std::string>> customArgs);
  Task<mailservice::ReadMailsResponse> ReadMailsAsync(std::vector<std::string> mailBoxIds);
  Task<mailservice::AcceptAttachmentsResponse> AcceptAttachmentsAsync(std::vector<std::string> mailBoxIds);
  Task<mailservice::DeleteMailsResponse> DeleteMailsAsync(std::vector<std::string> mailBoxIds);
  Task<mailservice::TagMailsResponse> TagMailsAsync(std::vector<std::string> mailBoxIds,
                                                    mailservice::MailTag tag);
  Task<mailservice::UnTagMailsResponse> UnTagMailsAsync(std::vector<std::string> mailBoxIds);

  std::unique_ptr<mailservice::MailClient> Client;
};

}  // namespace sdk
