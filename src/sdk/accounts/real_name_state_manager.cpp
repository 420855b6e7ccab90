/*
 * Keeps one replaceable purchase rule for the whole process and puts each purchase question to it.
 */
#include "sdk/accounts/real_name_state_manager.h"

#include "sdk/transport/core/log_helper.h"

namespace sdk {

RealNameStateManager& RealNameStateManager::Instance() {
  static RealNameStateManager instance;
  return instance;
}

void RealNameStateManager::SetCanPurchaseFunc(CanPurchaseFunc function) {
  _canPurchaseFunc = std::move(function);
}

engine::Task<realname::CheckCanPurchase> RealNameStateManager::CanPurchase(double price) {
  // An empty function, as before the first registration or after Reset, skips this line and ends
  // in the logged permission below.
  if (_canPurchaseFunc) co_return co_await _canPurchaseFunc(price);
  LogHelper::Instance().Log(
      "This channel has not found any anti-addiction library implementation. If you confirm that this "
      "channel wants "
      "to completely remove the anti-addiction logic, please ignore this log.");
  co_return realname::CheckCanPurchase::Ok({.StatusCode = -1});
}

}  // namespace sdk
