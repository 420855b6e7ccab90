#include "sdk/accountui/mail_client.h"

#include "engine/reflect/type.h"

namespace sdk::mailservice {

ENGINE_DESCRIBE(GetMailsRequest) { type.Field("customArgs", &GetMailsRequest::CustomArgs); }
ENGINE_DESCRIBE(AttachmentProperties) {
  type.Field("id", &AttachmentProperties::Id);
  type.Field("value", &AttachmentProperties::Value);
}
ENGINE_DESCRIBE(Attachment) {
  type.Field("id", &Attachment::Id);
  type.Field("count", &Attachment::Count);
  type.Field("properties", &Attachment::Properties);
  type.Field("extra", &Attachment::Extra);
  type.Field("minVersion", &Attachment::MinVersion);
}
ENGINE_DESCRIBE(ApiMailBoxResponse) {
  type.Field("mailBoxId", &ApiMailBoxResponse::MailBoxId);
  type.Field("title", &ApiMailBoxResponse::Title);
  type.Field("content", &ApiMailBoxResponse::Content);
  type.Field("sender", &ApiMailBoxResponse::Sender);
  type.Field("sendTime", &ApiMailBoxResponse::SendTime);
  type.Field("attachments", &ApiMailBoxResponse::Attachments);
  type.Field("expiredAt", &ApiMailBoxResponse::ExpiredAt);
  type.Field("code", &ApiMailBoxResponse::Code);
  type.Field("customFields", &ApiMailBoxResponse::CustomFields);
}
ENGINE_DESCRIBE(ApiMailResponse) {
  type.Field("mailBox", &ApiMailResponse::MailBox);
  type.Field("isRead", &ApiMailResponse::IsRead);
  type.Field("isAccepted", &ApiMailResponse::IsAccepted);
  type.Field("tag", &ApiMailResponse::Tag);
}
ENGINE_DESCRIBE(GetMailsResponse) { type.Field("mails", &GetMailsResponse::Mails); }
ENGINE_DESCRIBE(ReadMailsRequest) { type.Field("mailBoxIds", &ReadMailsRequest::MailBoxIds); }
ENGINE_DESCRIBE(AcceptAttachmentsRequest) { type.Field("mailBoxIds", &AcceptAttachmentsRequest::MailBoxIds); }
ENGINE_DESCRIBE(DeleteMailsRequest) { type.Field("mailBoxIds", &DeleteMailsRequest::MailBoxIds); }
ENGINE_DESCRIBE(UnTagMailsRequest) { type.Field("mailBoxIds", &UnTagMailsRequest::MailBoxIds); }
ENGINE_DESCRIBE(TagMailsRequest) {
  type.Field("mailBoxIds", &TagMailsRequest::MailBoxIds);
  type.Field("tag", &TagMailsRequest::Tag);
}
ENGINE_DESCRIBE(ReadMailsResponse) {
  type.Field("errCode", &ReadMailsResponse::ErrCode);
  type.Field("failedMailBoxIds", &ReadMailsResponse::FailedMailBoxIds);
}
ENGINE_DESCRIBE(AcceptAttachmentsResponse) {
  type.Field("errCode", &AcceptAttachmentsResponse::ErrCode);
  type.Field("failedMailBoxIds", &AcceptAttachmentsResponse::FailedMailBoxIds);
}
ENGINE_DESCRIBE(DeleteMailsResponse) {
  type.Field("errCode", &DeleteMailsResponse::ErrCode);
  type.Field("failedMailBoxIds", &DeleteMailsResponse::FailedMailBoxIds);
}
ENGINE_DESCRIBE(ApiMailUpdateResult) {
  type.Field("mail", &ApiMailUpdateResult::Mail);
  type.Field("errorCode", &ApiMailUpdateResult::ErrorCode);
  type.Field("errorMessage", &ApiMailUpdateResult::ErrorMessage);
}
ENGINE_DESCRIBE(TagMailsResponse) {
  type.Field("errCode", &TagMailsResponse::ErrCode);
  type.Field("updateResults", &TagMailsResponse::UpdateResults);
}
ENGINE_DESCRIBE(UnTagMailsResponse) {
  type.Field("errCode", &UnTagMailsResponse::ErrCode);
  type.Field("updateResults", &UnTagMailsResponse::UpdateResults);
}

Task<GetMailsResponse> MailClient::GetMailsAsync(GetMailsRequest body, engine::CancellationToken token) {
  return CallWith<GetMailsResponse>({.method = "POST", .path = "/Mail/GetMails"}, body, token);
}

Task<ReadMailsResponse> MailClient::ReadMailsAsync(ReadMailsRequest body, engine::CancellationToken token) {
  return CallWith<ReadMailsResponse>({.method = "POST", .path = "/Mail/ReadMails"}, body, token);
}

Task<AcceptAttachmentsResponse> MailClient::AcceptAttachmentsAsync(AcceptAttachmentsRequest body,
                                                                   engine::CancellationToken token) {
  return CallWith<AcceptAttachmentsResponse>({.method = "POST", .path = "/Mail/AcceptAttachments"}, body,
                                             token);
}

Task<DeleteMailsResponse> MailClient::DeleteMailsAsync(DeleteMailsRequest body,
                                                       engine::CancellationToken token) {
  return CallWith<DeleteMailsResponse>({.method = "POST", .path = "/Mail/DeleteMails"}, body, token);
}

Task<TagMailsResponse> MailClient::TagMailsAsync(TagMailsRequest body, engine::CancellationToken token) {
  return CallWith<TagMailsResponse>({.method = "POST", .path = "/Mail/TagMails"}, body, token);
}

Task<UnTagMailsResponse> MailClient::UnTagMailsAsync(UnTagMailsRequest body,
                                                     engine::CancellationToken token) {
  return CallWith<UnTagMailsResponse>({.method = "POST", .path = "/Mail/UnTagMails"}, body, token);
}

}  // namespace sdk::mailservice
