// The user service's sign-in side: sign in, register, send and check codes, reset a password, withdraw a
// deactivation. A core-family client; an offline device is answered here, before anything is sent, as the
// service's own "Network unavailable" refusal. It holds no session: the bearer token rides on the shared
// HTTP client's default headers.
#pragma once

#include "sdk/accounts/user_service_records.h"
#include "sdk/clients/service_client.h"

namespace sdk::user_auth {

class UserAuthClient final : public ServiceClient {
 public:
  UserAuthClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  Task<LoginReply> LoginAsync(LoginArgs body, engine::CancellationToken cancellationToken = {});
  Task<LoginReply> RegisterByPhoneAsync(RegisterByPhoneArgs body,
                                        engine::CancellationToken cancellationToken = {});
  // The calls without a reply complete on a 200 without reading the body.
  Task<void> RegisterByEmailAsync(RegisterByEmailArgs body, engine::CancellationToken cancellationToken = {});
  Task<void> SendVerificationCodeAsync(SendVerificationCodeArgs body,
                                       engine::CancellationToken cancellationToken = {});
  Task<void> ValidateVerificationCodeAsync(VerifyCodeArgs body,
                                           engine::CancellationToken cancellationToken = {});
  Task<void> ResetPasswordByEmailAsync(ResetPasswordByEmailArgs body,
                                       engine::CancellationToken cancellationToken = {});
  Task<void> ResetPasswordByPhoneAsync(ResetPasswordByPhoneArgs body,
                                       engine::CancellationToken cancellationToken = {});
  Task<LoginReply> PasswordAsync(PasswordLogin body, engine::CancellationToken cancellationToken = {});
  Task<LoginReply> GooglePlayLoginAsync(GooglePlayLoginArgs body,
                                        engine::CancellationToken cancellationToken = {});
  Task<LoginReply> GooglePlayAsync(GooglePlayLoginArgs body,
                                   engine::CancellationToken cancellationToken = {});
  Task<void> CancelDeactivationRequestAsync(CancelDeactivationRequestArgs body,
                                            engine::CancellationToken cancellationToken = {});

  // Whether the device has a network; tests replace it.
  static bool (*HasNetwork)();

 protected:
  void UpdateJsonSerializerSettings(engine::JsonOptions& read, engine::JsonWriteOptions& write) override;
  void ProcessResponse(engine::HttpClient&, const Exchange& reply) override;

 private:
  template <class Reply, class Body>
  Task<Reply> Post(std::string_view path, bool hasReply, const Body& body, engine::CancellationToken token);
};

}  // namespace sdk::user_auth
