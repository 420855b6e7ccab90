// The purchase bridge: whether this player may spend a given amount, asked by a purchase before it starts,
// without the accounts depending on the real-name rules. The anti-addiction client registers its rule here
// when it is made. Any success is permission, whatever its StatusCode; an error is a refusal whose text the
// purchase shows.
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "sdk/realname/realname_records.h"

namespace sdk {

class RealNameStateManager {
 public:
  using CanPurchaseFunc = std::function<engine::Task<realname::CheckCanPurchase>(double price)>;

  static RealNameStateManager& Instance();

  // Replaces an earlier rule.
  void SetCanPurchaseFunc(CanPurchaseFunc function);
  // Without a rule: a yes with StatusCode -1, at once. Price in the currency's smallest unit.
  engine::Task<realname::CheckCanPurchase> CanPurchase(double price);

  // For tests: no rule, as a new program would start.
  void Reset() { _canPurchaseFunc = nullptr; }

 private:
  CanPurchaseFunc _canPurchaseFunc;
};

}  // namespace sdk
