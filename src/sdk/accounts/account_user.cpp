#include "sdk/accounts/account_user.h"

#include "engine/reflect/type.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {

ENGINE_DESCRIBE(User) {
  type.Field("Id", &User::Id);
  type.Field("CreatedAt", &User::CreatedAt);
  type.Field("IsNewUser", &User::IsNewUser);
  type.Field("AccountName", &User::AccountName);
  type.Field("Email", &User::Email);
  type.Field("Phone", &User::Phone);
  type.Field("IsEmailValidated", &User::IsEmailValidated);
  type.Field("LegacyGateway", &User::LegacyGateway);
  type.Field("PlayerId", &User::PlayerId);
  type.Field("BetaAccess", &User::BetaAccess);
  type.Field("NativeUserInfo", &User::NativeUserInfo);
  type.Field("GooglePlay", &User::GooglePlay);
  type.Field("AppleGameCenter", &User::AppleGameCenter);
  type.Field("Apple", &User::Apple);
  type.Field("Banned", &User::Banned);
  type.Field("RemainingBanTime", &User::RemainingBanTime);
}

ENGINE_DESCRIBE(Session) {
  type.Field("Token", &Session::Token);
  type.Field("Expire", &Session::Expire);
  type.Field("LoginBy", &Session::LoginBy);
}

std::optional<User> User::From(const user_auth::LoginReply& reply) {
  if (!reply.HasUserAndPlayer()) return std::nullopt;
  const user_auth::UserProfile& profile = *reply.User;
  User user;
  user.Id = profile.Id;
  user.CreatedAt = DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(profile.CreatedAt));
  user.IsNewUser = reply.IsNewUser;
  user.AccountName = profile.AccountName;
  user.Email = profile.Email;
  user.Phone = profile.Phone;
  user.IsEmailValidated = profile.IsEmailValidated;
  user.LegacyGateway = reply.LegacyGateway;
  user.PlayerId = reply.Player->Id;
  user.BetaAccess = reply.Player->BetaAccess;
  user.NativeUserInfo = reply.NativeUser;
  user.GooglePlay = profile.GooglePlay;
  user.AppleGameCenter = profile.AppleGameCenter;
  user.Apple = profile.Apple;
  return user;
}

User User::From(const user_auth::UserProfile& profile, const user_auth::Player& player,
                std::optional<user_auth::LegacyGateway> legacyGateway) {
  LogHelper::Instance().Log(
      "[nativeUserInfo] call StateManager.Login from login reply, nativeUserInfo is null");
  user_auth::LoginReply reply;
  reply.User = profile;
  reply.Player = player;
  reply.LegacyGateway = std::move(legacyGateway);
  return *From(reply);
}

std::optional<Session> Session::From(const user_auth::LoginReply& reply, UniversalSdkType loginBy) {
  if (!reply.Session) return std::nullopt;
  Session session;
  session.Token = reply.Session->Token;
  session.Expire = DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(reply.Session->Expire));
  session.LoginBy = loginBy;
  return session;
}

}  // namespace sdk::accounts
