/*
 * Holds the recorded values and defines how they are stored. Recording one value updates up to
 * four rows, the total and those for the sub-keys given, so that reading is a plain lookup with no
 * adding up. How a new value joins the old one follows the mode in the item's definition. The
 * custom read and write keep the table as a list of rows of fixed length and must change together.
 */
#include "game/storage/statistics/statistics_data.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

constexpr size_t kRowLength = 5;

// `count` already includes the new value, so it is at least 1 and the average never divides by
// zero.
double Combine(RecordMode mode, double before, int count, double value) {
  switch (mode) {
    case RecordMode::Count: return before + 1;
    case RecordMode::Sum: return before + value;
    // The first value is taken as it is. Compared with the initial 0, a first value of -5 would be
    // lost.
    case RecordMode::Max: return count == 1 ? value : std::max(before, value);
    // Updates the average without keeping a sum: 10 followed by 20 gives 10 + (20 - 10) / 2 = 15.
    case RecordMode::Average: return before + (value - before) / count;
    case RecordMode::Latest: break;
  }
  return value;
}

}  // namespace

ENGINE_DESCRIBE(RecordDefine) { ENGINE_FIELDS(item, mode); }
ENGINE_DESCRIBE(AchievementDefine) { ENGINE_FIELDS(id, key, item, key1, key2, goal); }

// A list of rows: item, first sub-key or nil, second sub-key or nil, value, times recorded.
ENGINE_DESCRIBE(RecordTable) {
  const auto write = [](const RecordTable& table, RecordWriter& out) {
    out.WriteArrayHeader(table.entries.size());
    for (const auto& [key, entry] : table.entries) {
      out.WriteArrayHeader(kRowLength);
      out.Write(std::get<0>(key));
      out.Write(std::get<1>(key).value);
      out.Write(std::get<2>(key).value);
      out.Write(entry.value);
      out.Write(entry.count);
    }
  };
  const auto read = [](RecordTable& table, RecordReader& in) {
    table.Clear();
    for (size_t rows = in.ReadArrayHeader(); rows > 0; --rows) {
      if (in.ReadArrayHeader() != kRowLength) throw RecordError("a statistic has five elements");
      const auto item = in.Read<RecordItem>();
      RecordSubKey key1, key2;
      in.Read(key1.value);
      in.Read(key2.value);
      Entry& entry = table.entries[{item, key1, key2}];
      in.Read(entry.value);
      in.Read(entry.count);
    }
  };
  type.CustomRecord(write, read);
}

ENGINE_DESCRIBE(AchievementStatus) { ENGINE_FIELD(achieved).Key(2); }
ENGINE_DESCRIBE(AchievementsSaveData) { ENGINE_FIELD(statuses).Key(1); }

ENGINE_DESCRIBE(StatisticsData) {
  ENGINE_FIELD(persistent).Key(0);
  ENGINE_FIELD(achievementsSaveData).Key(1);
  ENGINE_FIELD(session).Key(2);
  ENGINE_FIELD(level).Key(3);
}

void RecordTable::Record(const RecordDefine& define, RecordSubKey key1, RecordSubKey key2, double value) {
  const auto record = [&](RecordSubKey first, RecordSubKey second) {
    Entry& entry = entries[{define.item, first, second}];
    // Adds 1 until the largest int is reached and then 0, so the count stops there and does not
    // overflow. It must come before Combine, which expects the new count.
    entry.count += entry.count < kIntMax;
    entry.value = Combine(define.mode, entry.value, entry.count, value);
  };
  // Sub-keys 3 and 104 update four rows: the total, 3 alone, 104 alone, and both. The tests below
  // keep a missing sub-key from updating the total a second time.
  record({}, {});
  if (key1.value) record(key1, {});
  if (key2.value) record({}, key2);
  if (key1.value && key2.value) record(key1, key2);
}

std::optional<double> RecordTable::Find(RecordItem item, RecordSubKey key1, RecordSubKey key2) const {
  // An exact match: a sub-key left out finds the row kept without it, not the sum of the others.
  const auto found = entries.find({item, key1, key2});
  return found == entries.end() ? std::nullopt : std::optional(found->second.value);
}

ReportProperties RecordTable::Totals() const {
  ReportProperties totals;
  for (const auto& [key, entry] : entries) {
    const auto& [item, key1, key2] = key;
    if (!key1.value && !key2.value) totals[EnumText(item)] = entry.value;
  }
  return totals;
}

}  // namespace game
