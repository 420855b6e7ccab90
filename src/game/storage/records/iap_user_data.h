#pragma once

#include "game/foundation/types/ad_policy.h"
#include "game/foundation/types/record_types.h"

namespace game {

// The account's wallet: what an online service keeps the master copy of, where there is one.
struct IapUserData {
  ENGINE_RECORD(IapUserData)

  struct AdInfo {
    AdCounter* counter;
    const AdPolicy* policy;
  };

  void SetPremiumDiamond(int amount, CurrencyChangeSource source) {
    AddPremiumDiamond(amount - m_premiumDiamond, source);
  }
  void AddPremiumDiamond(int amount, CurrencyChangeSource source);

  int GetCharacterShards(int characterId) const { return characterShards.GetOr(characterId); }
  // Answers the new count.
  int AddCharacterShards(int characterId, int amount, CurrencyChangeSource source);
  void SetCharacterShards(const OrderedMap<int, int>& shards, CurrencyChangeSource source);

  // Free for all, or unlocked.
  bool CheckIsCharUnlock(int characterId) const;
  // Answers whether that changed anything.
  bool SetCharUnlock(int characterId, bool isUnlock);
  void SetUnlockedCharacters(std::span<const int> ids) { unlockedCharacters = {ids.begin(), ids.end()}; }

  void RecordPurchase(int shopRowId, int amount) { purchasedCounts[shopRowId] += amount; }
  // A row with a purchasable count of 0 never sells out.
  bool CheckIsIapSoldOut(int shopRowId, int purchasableCount) const {
    return purchasableCount > 0 && purchasedCounts.GetOr(shopRowId) >= purchasableCount;
  }

  // The scene's counter, refilled if a new day has begun; none for a scene without a policy.
  std::optional<AdInfo> TryGetAdInfo(AdScene scene, DateTime localNow);
  // Spends one view; false when none is left.
  bool ConfirmWatchAd(AdScene scene, DateTime localRequestTime);

  int m_premiumDiamond = 0;
  OrderedMap<int, int> characterShards;
  OrderedSet<int> unlockedCharacters;
  OrderedMap<int, int> purchasedCounts;
  OrderedMap<AdScene, AdCounter> adCounters;
};

}  // namespace game
