/*
 * Describes, checks and changes the wallet: premium diamonds, hero shards, unlocks and ad views.
 * Changes to diamonds and shards go through Added, which bounds the balance, and are then reported
 * with the new balance. ConfirmWatchAd builds on TryGetAdInfo, so a counter is brought up to date
 * before a view is spent. No method here asks for a save, so that is left to the caller.
 */
#include "game/storage/records/iap_user_data.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_state.h"
#include "game/services/ad_helper.h"
#include "game/storage/statistics_manager.h"

namespace game {

ENGINE_DESCRIBE(IapUserData) {
  ENGINE_FIELD(m_premiumDiamond).Key(0);
  ENGINE_FIELD(characterShards).Key(1);
  ENGINE_FIELD(unlockedCharacters).Key(2);
  ENGINE_FIELD(purchasedCounts).Key(3);
  ENGINE_FIELD(adCounters).Key(9);
  ENGINE_FIELD(appliedExchanges).Key(10);
  // Runs once a stored wallet has been read. One negative amount refuses the whole wallet by
  // throwing; it is not raised to 0.
  type.AfterRead([](IapUserData& wallet) {
    if (wallet.m_premiumDiamond < 0)
      throw RecordError(
          fmt::format("the wallet makes no sense: {} premium diamonds", wallet.m_premiumDiamond));
    for (const auto* counts : {&wallet.characterShards, &wallet.purchasedCounts}) {
      for (const auto& [id, count] : *counts) {
        if (count < 0)
          throw RecordError(fmt::format("the wallet makes no sense: a count of {} for {}", count, id));
      }
    }
  });
}

namespace {

// A balance stays within what it can hold, whatever is added to it.
int Added(int balance, int amount) {
  // The sum is made in 64 bits, since two large ints would overflow before the clamp: kIntMax + 10
  // stays at kIntMax, and 5 - 8 gives 0.
  return static_cast<int>(std::clamp<int64_t>(int64_t{balance} + amount, 0, kIntMax));
}

}  // namespace

void IapUserData::AddPremiumDiamond(int amount, CurrencyChangeSource source) {
  m_premiumDiamond = Added(m_premiumDiamond, amount);
  StatisticsManager::Instance().ReportCurrencyChange(CurrencyType::PremiumDiamond, amount, m_premiumDiamond,
                                                     source);
}

int IapUserData::AddCharacterShards(int characterId, int amount, CurrencyChangeSource source) {
  int& held = characterShards[characterId];
  const int count = held = Added(held, amount);
  StatisticsManager::Instance().ReportEvent(
      "character_shard_event",
      {{"character_id", characterId}, {"change", amount}, {"balance", count}, {"source", EnumText(source)}});
  return count;
}

void IapUserData::SetCharacterShards(const OrderedMap<int, int>& shards, CurrencyChangeSource source) {
  // Heroes missing from the new set are dropped first, without a report. The loop then reports
  // only differences: 30 held and 50 wanted is reported as +20.
  characterShards.EraseIf([&](const auto& entry) { return !shards.contains(entry.first); });
  for (const auto& [id, count] : shards) {
    if (count != GetCharacterShards(id)) AddCharacterShards(id, count - GetCharacterShards(id), source);
  }
}

bool IapUserData::CheckIsCharUnlock(int characterId) const {
  // A stored unlock decides first, so it holds even for a hero that the tables lack.
  if (unlockedCharacters.contains(characterId)) return true;
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  if (!character) return false;
  // Where a game service keeps the wallet, a hero free only offline is earned or bought in the shop.
  return character->free == CharacterData::kFreeEverywhere ||
         (character->free == CharacterData::kFreeOffline && !GameState::QVPlatform());
}

bool IapUserData::SetCharUnlock(int characterId, bool isUnlock) {
  return isUnlock ? unlockedCharacters.insert(characterId).second : unlockedCharacters.erase(characterId) > 0;
}

std::optional<IapUserData::AdInfo> IapUserData::TryGetAdInfo(AdScene scene, DateTime localNow) {
  const AdPolicy* policy = AdHelper::GetPolicy(scene);
  if (!policy) return std::nullopt;
  // The entry is made only for a scene with a policy. AdInfo points into this map, so it must not
  // outlive the entry.
  AdCounter& counter = adCounters[scene];
  policy->UpdateCounter(counter, localNow);
  // The debug choice comes after the update, so that a refill cannot overwrite it, and it is
  // written into the stored counter itself.
  if (const AdDebugOption forced = DebugSettings::Instance().adDebugOption;
      forced != AdDebugOption::Default) {
    counter.lastCount = forced == AdDebugOption::AlwaysValid ? 1 : 0;
  }
  return AdInfo{&counter, policy};
}

bool IapUserData::ConfirmWatchAd(AdScene scene, DateTime localRequestTime) {
  const std::optional<AdInfo> info = TryGetAdInfo(scene, localRequestTime);
  // Tested after the update. With 3 views left the counter becomes 2 and takes the request time;
  // at 0 no view is recorded.
  if (!info || info->counter->lastCount <= 0) return false;
  *info->counter = {localRequestTime, info->counter->lastCount - 1};
  StatisticsManager::Instance().CommonRecord(RecordItem::WatchAd, scene);
  return true;
}

}  // namespace game
