/*
 * Reads and writes the signed-in state and the guest ids through the service cache that the caller
 * passes in, keeping no state of its own.
 */
#include "sdk/accounts/session_cache.h"

#include "engine/reflect/type.h"

namespace sdk::accounts {

ENGINE_DESCRIBE(SdkStateCache) {
  type.Field("User", &SdkStateCache::User);
  type.Field("Session", &SdkStateCache::Session);
}

// The service cache keeps these tags in the protected store alone; a damaged record reads as none.
std::optional<SdkStateCache> Cache::GetSdkStateCache(SdkCache& cache) {
  try {
    return cache.GetObject<SdkStateCache>(kSdkStateCacheTag);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void Cache::SaveSdkStateCache(SdkCache& cache, const SdkStateCache& sessionInfo) {
  cache.SaveObject(kSdkStateCacheTag, sessionInfo);
}

void Cache::ClearSdkStateCache(SdkCache& cache) { cache.Delete(kSdkStateCacheTag); }

std::string Cache::GetGuestId(SdkCache& cache, const std::string& distroId) {
  // The key holds the distribution, so "a" reads "GUEST_ID#a" and never sees the guest of "b".
  return cache.GetString(GuestIdCacheKey(distroId));
}

void Cache::SaveGuestId(SdkCache& cache, const std::string& distroId, const std::string& guestId) {
  cache.SetString(GuestIdCacheKey(distroId), guestId);
}

bool Cache::HasSession(SdkCache& cache) {
  const std::optional<SdkStateCache> stored = GetSdkStateCache(cache);
  // Looks only at what is stored: a session may count here and still be refused by the service on
  // renewal.
  return stored && stored->Session && stored->Session->Token && !stored->Session->Token->empty();
}

}  // namespace sdk::accounts
