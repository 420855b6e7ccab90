// The mail service: the player's mailbox, read, claimed, deleted and kept by tag. A request concerns the
// account whose token the shared HTTP client carries. The records are plain data: what the service
// sends, with none for what it left out. Members that the service never sends as null (flags, ids, send
// times, counts, codes) read as their default when absent and fail the read when null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/service_client.h"

namespace sdk::mailservice {

inline constexpr std::string_view kNoMailBoxId = "00000000-0000-0000-0000-000000000000";

ENGINE_ENUM(MailErrCode, Ok = 0, PartialOk = 1, Failed = 2);
// How long the service keeps a mail.
ENGINE_ENUM(MailTag, DeleteWhenNotMatchFilterOrExpired = 0, DeleteWhenExpired = 1, DeleteNever = 2);

struct GetMailsRequest {
  ENGINE_RECORD(GetMailsRequest)
  std::optional<engine::OrderedMap<std::string, std::string>> CustomArgs;
};

struct AttachmentProperties {
  ENGINE_RECORD(AttachmentProperties)
  std::optional<std::string> Id;
  std::optional<std::string> Value;
};

struct Attachment {
  ENGINE_RECORD(Attachment)
  std::optional<std::string> Id;  // The kind of reward.
  int64_t Count = 0;
  std::optional<std::vector<AttachmentProperties>> Properties;
  std::optional<std::string> Extra;  // JSON in text form: the details of a rune or a character's shards.
  std::optional<std::string> MinVersion;
};

struct ApiMailBoxResponse {
  ENGINE_RECORD(ApiMailBoxResponse)
  std::string MailBoxId{kNoMailBoxId};  // GUID text.
  std::optional<std::string> Title;
  std::optional<std::string> Content;
  std::optional<std::string> Sender;
  DateTimeOffset SendTime;
  std::optional<std::vector<Attachment>> Attachments;
  std::optional<DateTimeOffset> ExpiredAt;
  std::optional<std::vector<std::string>> Code;
  std::optional<std::vector<std::string>> CustomFields;
};

struct ApiMailResponse {
  ENGINE_RECORD(ApiMailResponse)
  std::optional<ApiMailBoxResponse> MailBox;
  bool IsRead = false;
  bool IsAccepted = false;
  MailTag Tag = MailTag::DeleteWhenNotMatchFilterOrExpired;
};

struct GetMailsResponse {
  ENGINE_RECORD(GetMailsResponse)
  std::optional<std::vector<ApiMailResponse>> Mails;
};

// The bodies of the batch operations but the tagging: the ids of the mails concerned.
struct ReadMailsRequest {
  ENGINE_RECORD(ReadMailsRequest)
  std::optional<std::vector<std::string>> MailBoxIds;
};

struct AcceptAttachmentsRequest {
  ENGINE_RECORD(AcceptAttachmentsRequest)
  std::optional<std::vector<std::string>> MailBoxIds;
};

struct DeleteMailsRequest {
  ENGINE_RECORD(DeleteMailsRequest)
  std::optional<std::vector<std::string>> MailBoxIds;
};

struct UnTagMailsRequest {
  ENGINE_RECORD(UnTagMailsRequest)
  std::optional<std::vector<std::string>> MailBoxIds;
};

struct TagMailsRequest {
  ENGINE_RECORD(TagMailsRequest)
  std::optional<std::vector<std::string>> MailBoxIds;
  MailTag Tag = MailTag::DeleteWhenNotMatchFilterOrExpired;  // Always written, 0 included.
};

// The answers of a batch: how it went as a whole, and the ids of the request it did not take effect for.
struct ReadMailsResponse {
  ENGINE_RECORD(ReadMailsResponse)
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<std::string>> FailedMailBoxIds;
};

struct AcceptAttachmentsResponse {
  ENGINE_RECORD(AcceptAttachmentsResponse)
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<std::string>> FailedMailBoxIds;
};

struct DeleteMailsResponse {
  ENGINE_RECORD(DeleteMailsResponse)
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<std::string>> FailedMailBoxIds;
};

struct ApiMailUpdateResult {
  ENGINE_RECORD(ApiMailUpdateResult)
  std::optional<ApiMailResponse> Mail;
  int ErrorCode = 0;
  std::optional<std::string> ErrorMessage;
};

// The answers of the tagging, with one result for each mail of the request.
struct TagMailsResponse {
  ENGINE_RECORD(TagMailsResponse)
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<ApiMailUpdateResult>> UpdateResults;
};

struct UnTagMailsResponse {
  ENGINE_RECORD(UnTagMailsResponse)
  MailErrCode ErrCode = MailErrCode::Ok;
  std::optional<std::vector<ApiMailUpdateResult>> UpdateResults;
};

// A core-family client: without a network nothing is sent and the call fails "Network Unreachable".
class MailClient final : public ServiceClient {
 public:
  MailClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<GetMailsResponse> GetMailsAsync(GetMailsRequest body, engine::CancellationToken token = {});
  Task<ReadMailsResponse> ReadMailsAsync(ReadMailsRequest body, engine::CancellationToken token = {});
  Task<AcceptAttachmentsResponse> AcceptAttachmentsAsync(AcceptAttachmentsRequest body,
                                                         engine::CancellationToken token = {});
  Task<DeleteMailsResponse> DeleteMailsAsync(DeleteMailsRequest body, engine::CancellationToken token = {});
  Task<TagMailsResponse> TagMailsAsync(TagMailsRequest body, engine::CancellationToken token = {});
  Task<UnTagMailsResponse> UnTagMailsAsync(UnTagMailsRequest body, engine::CancellationToken token = {});
};

}  // namespace sdk::mailservice
