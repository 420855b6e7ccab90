/*
 * Describes the fields of the ad, statistics and achievement settings to the reflection layer, and
 * sorts the statistics definitions.
 */
#include "game/data/settings/account_settings.h"

#include <algorithm>

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(WeightAdReward) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(type, id, count);
}

ENGINE_DESCRIBE(AdSettings) {
  type.Base<Asset>();
  ENGINE_FIELDS(adPolicies, adWeightDailyRewards);
}

// The sort is stable, so definitions with the same item keep their order.
void StatisticsSetting::Sort() { std::ranges::stable_sort(defines, {}, &RecordDefine::item); }

ENGINE_DESCRIBE(StatisticsSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(defines);
}

// The running value is left out of the described fields.
ENGINE_DESCRIBE(SteamStatsDefine) { ENGINE_FIELDS(recordItem, key, isFloat, mode, uploadInterval); }

ENGINE_DESCRIBE(AchievementData) {
  type.Base<Asset>();
  ENGINE_FIELDS(defines, statsDefines);
}

}  // namespace game
