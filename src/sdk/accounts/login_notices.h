// The one notice that follows a sign-in or renewal: a short message for success and ordinary failures, and
// a dialog for a ban, an account in its deactivation period, and a password account that is not registered.
// From the deactivation dialog the player may withdraw the deactivation.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "sdk/accounts/login_result.h"

namespace sdk::accounts {

class GenericLoginResultExtensions {
 public:
  // (success, text). The sign-in passes no account name; the password flows pass the one typed.
  static std::pair<bool, std::string> ShowUINotification(const LoginGenericResult& result,
                                                         const std::optional<std::string>& accountName);

  // The reason a ban dialog gives.
  static std::string BanReason(const LoginFailure& failure);
  // Withdraws a deactivation in the background; the player signs in again afterwards.
  static void Reactivate(std::optional<std::string> deactivationToken);
};

}  // namespace sdk::accounts
