#include "sdk/clients/user_auth_client.h"

#include "engine/core/log.h"
#include "engine/net/device.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk::user_auth {
namespace {

// The service's own refusal for a device without a network, made here so that nothing is sent.
template <class Reply>
Task<Reply> Unreachable() {
  ErrorResponse body;
  body.Error = static_cast<int>(LoginErrorKind::NetworkUnavailable);
  body.Msg = "Network unavailable";
  throw ApiException("Bad Request", 400, std::nullopt, std::nullopt, std::move(body), nullptr);
  co_return Reply{};
}

template <>
Task<void> Unreachable<void>() {
  ErrorResponse body;
  body.Error = static_cast<int>(LoginErrorKind::NetworkUnavailable);
  body.Msg = "Network unavailable";
  throw ApiException("Bad Request", 400, std::nullopt, std::nullopt, std::move(body), nullptr);
  co_return;
}

bool DeviceHasNetwork() { return engine::DeviceFacts::IsNetworkReachable(); }

}  // namespace

bool (*UserAuthClient::HasNetwork)() = &DeviceHasNetwork;

void UserAuthClient::UpdateJsonSerializerSettings(engine::JsonOptions& read,
                                                  engine::JsonWriteOptions& write) {
  read.integersFromText = true;
  write.int64AsText = true;
  write.enumsAsNumbers = true;
}

void UserAuthClient::ProcessResponse(engine::HttpClient&, const Exchange& reply) {
  engine::LogInfo("[UserAuthClient] received response: {}", HttpStatusName(reply.status));
}

template <class Reply, class Body>
Task<Reply> UserAuthClient::Post(std::string_view path, bool hasReply, const Body& body,
                                 engine::CancellationToken token) {
  if (!HasNetwork()) return Unreachable<Reply>();
  return CallWith<Reply>({.method = "POST", .path = path, .hasReply = hasReply}, body, token);
}

Task<LoginReply> UserAuthClient::LoginAsync(LoginArgs body, engine::CancellationToken token) {
  return Post<LoginReply>("/UserAuth/Login", true, body, token);
}
Task<LoginReply> UserAuthClient::RegisterByPhoneAsync(RegisterByPhoneArgs body,
                                                      engine::CancellationToken token) {
  return Post<LoginReply>("/UserAuth/RegisterByPhone", true, body, token);
}
Task<void> UserAuthClient::RegisterByEmailAsync(RegisterByEmailArgs body, engine::CancellationToken token) {
  return Post<void>("/UserAuth/RegisterByEmail", false, body, token);
}
Task<void> UserAuthClient::SendVerificationCodeAsync(SendVerificationCodeArgs body,
                                                     engine::CancellationToken token) {
  return Post<void>("/UserAuth/SendVerificationCode", false, body, token);
}
Task<void> UserAuthClient::ValidateVerificationCodeAsync(VerifyCodeArgs body,
                                                         engine::CancellationToken token) {
  return Post<void>("/UserAuth/ValidateVerificationCode", false, body, token);
}
Task<void> UserAuthClient::ResetPasswordByEmailAsync(ResetPasswordByEmailArgs body,
                                                     engine::CancellationToken token) {
  return Post<void>("/UserAuth/ResetPasswordByEmail", false, body, token);
}
Task<void> UserAuthClient::ResetPasswordByPhoneAsync(ResetPasswordByPhoneArgs body,
                                                     engine::CancellationToken token) {
  return Post<void>("/UserAuth/ResetPasswordByPhone", false, body, token);
}
Task<LoginReply> UserAuthClient::PasswordAsync(PasswordLogin body, engine::CancellationToken token) {
  return Post<LoginReply>("/UserAuth/Password", true, body, token);
}
Task<LoginReply> UserAuthClient::GooglePlayLoginAsync(GooglePlayLoginArgs body,
                                                      engine::CancellationToken token) {
  return Post<LoginReply>("/UserAuth/GooglePlayLogin", true, body, token);
}
Task<LoginReply> UserAuthClient::GooglePlayAsync(GooglePlayLoginArgs body, engine::CancellationToken token) {
  return Post<LoginReply>("/UserAuth/GooglePlay", true, body, token);
}
Task<void> UserAuthClient::CancelDeactivationRequestAsync(CancelDeactivationRequestArgs body,
                                                          engine::CancellationToken token) {
  return Post<void>("/UserAuth/CancelDeactivationRequest", false, body, token);
}

}  // namespace sdk::user_auth
