/*
 * Login and Logout replace the whole user before they raise their event, so handlers already find
 * the new one.
 */
#include "game/storage/account_manager.h"

namespace game {

AccountManager& AccountManager::Instance() {
  static AccountManager instance;
  return instance;
}

void AccountManager::Login(std::string name, uint64_t id, AccountChannel channel) {
  user = {std::move(name), id, channel};
  OnLogin();
}

void AccountManager::Logout() {
  user = {};
  OnLogout();
}

}  // namespace game
