// The user service's side for a player who holds a session: the profile (the session's renewal), ending the
// session, changing the password account's phone or e-mail, and inspecting or binding a Google Play or Apple
// identity. A core-family client without an offline answer of its own.
#pragma once

#include "sdk/accounts/user_service_records.h"
#include "sdk/clients/service_client.h"

namespace sdk::user_auth {

class UserProfileClient final : public ServiceClient {
 public:
  UserProfileClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {}

  // Sends an empty JSON body.
  Task<LogoutReply> LogoutAsync(engine::CancellationToken cancellationToken = {});
  Task<LoginReply> GetUserProfileAsync(GetUserProfileWhereInput body,
                                       engine::CancellationToken cancellationToken = {});
  Task<LoginReply> UpdatePasswordAuthInfoAsync(EditUserProfileArgs body,
                                               engine::CancellationToken cancellationToken = {});
  Task<InspectResult> InspectAsync(InspectArgs body, engine::CancellationToken cancellationToken = {});
  Task<UserProfile> BindAsync(BindArgs body, engine::CancellationToken cancellationToken = {});
  Task<InspectResult> InspectWithGooglePlayAsync(GooglePlayLoginArgs body,
                                                 engine::CancellationToken cancellationToken = {});
  Task<InspectResult> InspectWithAppleIdAsync(AppleLogin body,
                                              engine::CancellationToken cancellationToken = {});
  Task<GooglePlayProfile> BindingWithGooglePlayAsync(GooglePlayLoginArgs body,
                                                     engine::CancellationToken cancellationToken = {});
  Task<AppleProfile> BindingWithAppleIdAsync(AppleLogin body,
                                             engine::CancellationToken cancellationToken = {});

 protected:
  void UpdateJsonSerializerSettings(engine::JsonOptions& read, engine::JsonWriteOptions& write) override;
  void ProcessResponse(engine::HttpClient&, const Exchange& reply) override;
};

}  // namespace sdk::user_auth
