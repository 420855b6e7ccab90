// The settings assets of the account's side of the game: rewarded ads, statistics and achievements.
#pragma once

#include "game/foundation/types/ad_policy.h"
#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/record_types.h"
#include "game/foundation/weight_object.h"

namespace game {

// A daily reward for watching an ad: so much of one account property, drawn by weight.
struct WeightAdReward : WeightObject {
  ENGINE_RECORD(WeightAdReward)

  GamePropertyType type = GamePropertyType::None;
  int id = 0;
  int count = 0;
};

// The ads that the game offers, one policy for each scene that shows them.
struct AdSettings : Asset {
  ENGINE_CLASS(AdSettings)

  std::vector<AdPolicy> adPolicies;
  std::vector<WeightAdReward> adWeightDailyRewards;
};

// Which statistics are kept, and how each is recorded.
struct StatisticsSetting : Asset {
  ENGINE_CLASS(StatisticsSetting)

  // Orders the definitions by their item.
  void Sort();

  std::vector<RecordDefine> defines;
};

// Binds a statistic to one of the platform's achievement statistics.
struct SteamStatsDefine {
  ENGINE_RECORD(SteamStatsDefine)
  ENGINE_NESTED_ENUM(StatMode, Sum = 0, Min = 1, Max = 2);

  RecordItem recordItem = RecordItem::None;
  std::string key;
  bool isFloat = false;
  StatMode mode = StatMode::Sum;
  int uploadInterval = 0;
  double value = 0;  // run-time only
};

// The achievement book.
struct AchievementData : Asset {
  ENGINE_CLASS(AchievementData)

  std::vector<AchievementDefine> defines;
  std::vector<SteamStatsDefine> statsDefines;
};

}  // namespace game
