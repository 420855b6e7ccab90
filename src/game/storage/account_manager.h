#pragma once

#include "game/prelude.h"

namespace game {

// Who is playing. Until somebody signs in, that is the guest.
class AccountManager {
 public:
  ENGINE_NESTED_ENUM(AccountChannel, None = 0, Steam = 16, Velkaro = 32, Nintendo = 48);

  struct User {
    std::string name = "guest";
    uint64_t id = 0;
    AccountChannel channel = AccountChannel::None;
  };

  static AccountManager& Instance();

  void Login(std::string name, uint64_t id, AccountChannel channel);
  void Logout();

  User user;
  Event<> OnLogin;
  Event<> OnLogout;
};

}  // namespace game
