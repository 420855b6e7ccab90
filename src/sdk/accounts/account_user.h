// The signed-in player as the account package keeps it: the user built from a sign-in or profile reply, and
// the session whose token is the bearer of every later request. Both are cached whole, in the protected
// store only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/reflect/described.h"
#include "sdk/accounts/user_service_records.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/kit/config/sdk_types.h"

namespace sdk::accounts {

struct User {
  ENGINE_RECORD(User)
  int64_t Id = 0;
  DateTimeOffset CreatedAt;
  bool IsNewUser = false;
  std::optional<std::string> AccountName;
  std::optional<std::string> Email;
  std::optional<std::string> Phone;
  bool IsEmailValidated = false;
  std::optional<user_auth::LegacyGateway> LegacyGateway;
  int64_t PlayerId = 0;
  bool BetaAccess = false;
  std::optional<user_auth::NativeUserInfo> NativeUserInfo;
  std::optional<user_auth::GooglePlayProfile> GooglePlay;
  user_auth::AppleGameCenterProfile AppleGameCenter;
  std::optional<user_auth::AppleProfile> Apple;
  bool Banned = false;
  int64_t RemainingBanTime = 0;  // Seconds.

  // None when the reply lacks its user or its player: such a reply must change nothing.
  static std::optional<User> From(const user_auth::LoginReply& reply);
  // From a profile and its player alone, as a reply without a native user, a session or the new-user mark.
  static User From(const user_auth::UserProfile& profile, const user_auth::Player& player,
                   std::optional<user_auth::LegacyGateway> legacyGateway = std::nullopt);
};

struct Session {
  ENGINE_RECORD(Session)
  std::optional<std::string> Token;
  DateTimeOffset Expire;
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;

  // None without a session in the reply.
  static std::optional<Session> From(const user_auth::LoginReply& reply, UniversalSdkType loginBy);
};

}  // namespace sdk::accounts
