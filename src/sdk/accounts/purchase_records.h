// The purchase bridge's two answers, kept with the accounts so that a purchase can ask without knowing
// the real-name rules.
#pragma once

#include <string>

#include "engine/reflect/described.h"

namespace sdk {

// The purchase rule's answers. Any success lets the purchase go ahead, whatever its StatusCode.
struct CanPurchaseResult {
  ENGINE_RECORD(CanPurchaseResult)

  // 0 for a plain yes; -1 without a rule, 1009 without the service's figure, 1010 throttled.
  int StatusCode = 0;
  // Yuan still allowed this month when known; -100 for an adult under the China rules.
  double RemainingAmount = 0;
};

struct CanPurchaseError {
  ENGINE_RECORD(CanPurchaseError)

  int StatusCode = 0;
  std::string RawMessage;
  std::string LocalizationMessage;
};

}  // namespace sdk
