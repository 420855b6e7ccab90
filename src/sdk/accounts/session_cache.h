// The signed-in state that survives a restart: the user with the session, and per distribution the guest id
// with which this device finds its guest account again. Both are credentials, so they go only to the
// protected store (the service cache routes these keys there) and never to a log.
#pragma once

#include <optional>
#include <string>

#include "sdk/accounts/account_user.h"
#include "sdk/transport/core/storage.h"

namespace sdk::accounts {

struct SdkStateCache {
  ENGINE_RECORD(SdkStateCache)
  std::optional<accounts::User> User;
  std::optional<accounts::Session> Session;
};

class Cache {
 public:
  static constexpr const char* kSdkStateCacheTag = "SdkStateCache";

  static std::string GuestIdCacheKey(const std::string& distroId) { return "GUEST_ID#" + distroId; }

  // None when nothing, an empty value, or a value that is not a record is stored.
  static std::optional<SdkStateCache> GetSdkStateCache(SdkCache& cache);
  static void SaveSdkStateCache(SdkCache& cache, const SdkStateCache& sessionInfo);
  static void ClearSdkStateCache(SdkCache& cache);
  // Empty when none is stored.
  static std::string GetGuestId(SdkCache& cache, const std::string& distroId);
  static void SaveGuestId(SdkCache& cache, const std::string& distroId, const std::string& guestId);
  // A stored record whose session has a token.
  static bool HasSession(SdkCache& cache);
};

}  // namespace sdk::accounts
