/*
 * Answers how many advertisement views a place has left today. Policies come from the settings and
 * counters from the player's purchase data, while the time passed in decides whether a new day has
 * refilled them.
 */
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/settings/account_settings.h"
#include "game/flow/game.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/platform_api.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"

namespace game {

ENGINE_DESCRIBE(AdCounter) {
  ENGINE_FIELD(lastLocalTime).Key(0);
  ENGINE_FIELD(lastCount).Key(1);
}

ENGINE_DESCRIBE(AdPolicy) { ENGINE_FIELDS(scene, name, refreshDayHour, maxCount); }

bool AdPolicy::IsAcrossDay(DateTime now, DateTime last, int dayStartHour) {
  // The day turns at dayStartHour. With hour 5, a last time of 03:00 on the 5th gives 05:00 that
  // same day, and 06:00 gives 05:00 on the 6th.
  DateTime dayStart{last.Date().ticks + dayStartHour * (DateTime::kTicksPerDay / 24)};
  if (last > dayStart) dayStart.ticks += DateTime::kTicksPerDay;
  return now > dayStart;
}

void AdPolicy::UpdateCounter(AdCounter& counter, DateTime now) const {
  // The counter holds views left, not views used. Within the same day it stays untouched, and a
  // clock moved back refills nothing.
  if (IsAcrossDay(now, counter.lastLocalTime, refreshDayHour)) counter = {now, maxCount};
}

namespace {

// Counts go by the server's clock in the device's zone, so that a device clock set ahead refills nothing.
DateTime AdNow() {
  const QVSDKPlatform* bridge = Game::QVPlatform();
  return bridge ? Clock::ToLocal(bridge->ServerTime().Utc()) : Clock::LocalNow();
}

}  // namespace

const AdPolicy* AdHelper::GetPolicy(AdScene scene) {
  const AdSettings* settings = DataManager::Instance().adSettings;
  if (!settings) return nullptr;
  const auto found = std::ranges::find(settings->adPolicies, scene, &AdPolicy::scene);
  // Points into the settings' own list, so it lasts no longer than that list does.
  return found == settings->adPolicies.end() ? nullptr : &*found;
}

std::optional<std::string> AdHelper::GetAdSceneName(AdScene scene) {
  const AdPolicy* policy = GetPolicy(scene);
  return policy ? std::optional(policy->name) : std::nullopt;
}

std::optional<AdHelper::AdCount> AdHelper::GetAdCount(AdScene scene) {
  const auto info = UserDataManager::IAP().TryGetAdInfo(scene, AdNow());
  if (!info) return std::nullopt;
  // Where ads are off, the daily maximum is still reported beside 0 remaining.
  return AdCount{Game::Platform().EnableAd() ? info->counter->lastCount : 0, info->policy->maxCount};
}

int AdHelper::GetAdRemainCount(AdScene scene) { return GetAdCount(scene).value_or(AdCount()).remaining; }

}  // namespace game
