#pragma once

#include "game/foundation/types/record_types.h"

namespace game {

// The values of one period. Each is also kept with either sub-key, or both, left out, so that totals are
// as cheap to read as details.
class RecordTable {
  ENGINE_RECORD(RecordTable)

  void Record(const RecordDefine& define, RecordSubKey key1, RecordSubKey key2, double value);
  // None when nothing was recorded.
  std::optional<double> Find(RecordItem item, RecordSubKey key1, RecordSubKey key2) const;
  void Clear() { entries.clear(); }
  ReportProperties Totals() const;

 private:
  struct Entry {
    double value = 0;
    int count = 0;
  };

  std::map<std::tuple<RecordItem, RecordSubKey, RecordSubKey>, Entry> entries;
};

struct AchievementStatus {
  ENGINE_RECORD(AchievementStatus)

  bool achieved = false;
};

struct AchievementsSaveData {
  ENGINE_RECORD(AchievementsSaveData)

  OrderedMap<int, AchievementStatus> statuses;
};

// What the statistics file holds. The run's and the level's values are kept for a run that is resumed.
struct StatisticsData {
  ENGINE_RECORD(StatisticsData)

  RecordTable& Of(RecordPeriod period) {
    return period == RecordPeriod::Level ? level : period == RecordPeriod::Session ? session : persistent;
  }

  RecordTable persistent{};
  RecordTable session{};
  RecordTable level{};
  AchievementsSaveData achievementsSaveData;
};

}  // namespace game
