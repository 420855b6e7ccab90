#include "sdk/clients/user_profile_client.h"

#include "engine/core/log.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk::user_auth {

void UserProfileClient::UpdateJsonSerializerSettings(engine::JsonOptions& read,
                                                     engine::JsonWriteOptions& write) {
  read.integersFromText = true;
  write.int64AsText = true;
  write.enumsAsNumbers = true;
}

// Both clients of the user service log under one tag.
void UserProfileClient::ProcessResponse(engine::HttpClient&, const Exchange& reply) {
  engine::LogInfo("[UserAuthClient] received response: {}", HttpStatusName(reply.status));
}

Task<LogoutReply> UserProfileClient::LogoutAsync(engine::CancellationToken token) {
  return Call<LogoutReply>({.method = "POST", .path = "/UserProfile/Logout"}, token);
}
Task<LoginReply> UserProfileClient::GetUserProfileAsync(GetUserProfileWhereInput body,
                                                        engine::CancellationToken token) {
  return CallWith<LoginReply>({.method = "POST", .path = "/UserProfile/GetUserProfile"}, body, token);
}
Task<LoginReply> UserProfileClient::UpdatePasswordAuthInfoAsync(EditUserProfileArgs body,
                                                                engine::CancellationToken token) {
  return CallWith<LoginReply>({.method = "POST", .path = "/UserProfile/UpdatePasswordAuthInfo"}, body, token);
}
Task<InspectResult> UserProfileClient::InspectAsync(InspectArgs body, engine::CancellationToken token) {
  return CallWith<InspectResult>({.method = "POST", .path = "/UserProfile/Inspect"}, body, token);
}
Task<UserProfile> UserProfileClient::BindAsync(BindArgs body, engine::CancellationToken token) {
  return CallWith<UserProfile>({.method = "POST", .path = "/UserProfile/Bind"}, body, token);
}
Task<InspectResult> UserProfileClient::InspectWithGooglePlayAsync(GooglePlayLoginArgs body,
                                                                  engine::CancellationToken token) {
  return CallWith<InspectResult>({.method = "POST", .path = "/UserProfile/InspectWithGooglePlay"}, body,
                                 token);
}
Task<InspectResult> UserProfileClient::InspectWithAppleIdAsync(AppleLogin body,
                                                               engine::CancellationToken token) {
  return CallWith<InspectResult>({.method = "POST", .path = "/UserProfile/InspectWithAppleId"}, body, token);
}
Task<GooglePlayProfile> UserProfileClient::BindingWithGooglePlayAsync(GooglePlayLoginArgs body,
                                                                      engine::CancellationToken token) {
  return CallWith<GooglePlayProfile>({.method = "POST", .path = "/UserProfile/BindingWithGooglePlay"}, body,
                                     token);
}
Task<AppleProfile> UserProfileClient::BindingWithAppleIdAsync(AppleLogin body,
                                                              engine::CancellationToken token) {
  return CallWith<AppleProfile>({.method = "POST", .path = "/UserProfile/BindingWithAppleId"}, body, token);
}

}  // namespace sdk::user_auth
