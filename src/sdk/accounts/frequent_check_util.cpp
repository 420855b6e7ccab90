/*
 * Judges repeated clicks with four process-wide tables keyed by tag: the click times, the
 * settings, the current freeze length and the end of the freeze. FreshFreezeTime must run for a
 * tag before its first check, because the settings and the freeze length are read with at(). Click
 * lists are loaded from the preferences on first use and written back by every check, while the
 * other tables live in memory alone. CheckFrequent just reports a lock; holding the action back is
 * up to its caller.
 */
#include "sdk/accounts/frequent_check_util.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/transport/core/storage.h"

namespace sdk::accounts {
namespace {

using TimePoint = FrequentCheckUtil::TimePoint;

// GetDateCache hands out references into this table. They survive the insertion of other tags, as
// unordered_map does not move its elements, but not a ResetForRestart.
std::unordered_map<std::string, std::vector<TimePoint>>& clickData() {
  static std::unordered_map<std::string, std::vector<TimePoint>> table;
  return table;
}
std::unordered_map<std::string, FrequentCheckConfig>& FrequentCheckConfigDic() {
  static std::unordered_map<std::string, FrequentCheckConfig> table;
  return table;
}
// The freeze length the next lock will use, in seconds: it starts at the configured value and
// grows apart from it.
std::unordered_map<std::string, float>& FreezeTimeDic() {
  static std::unordered_map<std::string, float> table;
  return table;
}
std::unordered_map<std::string, TimePoint>& UnFreezeTimeDic() {
  static std::unordered_map<std::string, TimePoint> table;
  return table;
}

TimePoint SystemNow() { return FrequentCheckUtil::Clock::now(); }

int64_t UnixMilliseconds(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Click times are kept as local date-times with their offset, the way the rest of the preferences hold them.
std::string ToText(TimePoint time) {
  const int64_t ms = UnixMilliseconds(time);
  // A tick is a ten-thousandth of a millisecond, so 1,500 ms become 15,000,000 ticks past the Unix
  // epoch.
  const engine::DateTime utc{engine::DateTime::kUnixEpochTicks + ms * 10'000};
  const engine::DateTime local = engine::Clock::ToLocal(utc);
  // The offset is the distance between local time and UTC in minutes: 120 for a zone two hours
  // ahead.
  const int offsetMinutes =
      static_cast<int>((local.ticks - utc.ticks) / (60 * engine::DateTime::kTicksPerSecond));
  return DateTimeOffset::FromUtc(utc, offsetMinutes).ToString();
}

// Reverses ToText to the millisecond; finer parts of a click time do not survive storage.
std::optional<TimePoint> FromText(const std::string& text) {
  const std::optional<DateTimeOffset> parsed = DateTimeOffset::Parse(text);
  if (!parsed) return std::nullopt;
  const int64_t ms = (parsed->Utc().ticks - engine::DateTime::kUnixEpochTicks) / 10'000;
  return TimePoint(std::chrono::milliseconds(ms));
}

std::string Joined(const std::vector<TimePoint>& times, std::string_view separator) {
  std::string text;
  for (const TimePoint& time : times) {
    if (!text.empty()) text += separator;
    text += ToText(time);
  }
  return text;
}

TimePoint After(TimePoint time, float seconds) {
  // Going through double seconds keeps the fraction of lengths such as 5.1 s, which a cast to
  // whole seconds would drop.
  return time + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

FrequentCheckUtil::TimePoint (*FrequentCheckUtil::Now)() = &SystemNow;

// With 5, 0.1, 5000, 2, 6 the third click within five seconds of the first locks for 5 s, and the
// next lock lasts 5.1 s. The SMS code tag locks on the second click within a minute, for 60 s each
// time, as its growth is zero.
void FrequentCheckUtil::ConfigureAccountTags() {
  FreshFreezeTime(kRegisteTag, 5, 0.1f, 5000, 2, 6);
  FreshFreezeTime(kLoginTag, 5, 0.1f, 5000, 2, 6);
  FreshFreezeTime(kClickForgetPasswordTag, 5, 0.1f, 5000, 2, 6);
  FreshFreezeTime(kSendSmsCodeTag, 60, 0, 60000, 1, 6);
  FreshFreezeTime(kVerifySMSCodeTag, 5, 0.1f, 5000, 2, 6);
}

// Calling this again for a tag also takes back the growth of its freeze length; its recorded
// clicks stay.
void FrequentCheckUtil::FreshFreezeTime(const std::string& tag, float freezeTime, float factorial,
                                        int millSeconds, int checkLockCount, int cache) {
  FrequentCheckConfigDic()[tag] =
      FrequentCheckConfig{freezeTime, factorial, millSeconds, checkLockCount, cache};
  FreezeTimeDic()[tag] = freezeTime;
}

std::pair<bool, float> FrequentCheckUtil::CheckFrequent(const std::string& tag) {
  // An unknown tag throws here, before its click is recorded or stored.
  const FrequentCheckConfig& config = FrequentCheckConfigDic().at(tag);
  const TimePoint now = Now();
  // The click is recorded before it is judged, so refused clicks count too. The list is the
  // table's own, and the trimming below changes it in place.
  std::vector<TimePoint>& list = AddDateCache(tag, now);
  ClearDateCache(list, config.CacheCount);
  SaveCache(tag, list);
  const std::vector<std::vector<TimePoint>> bursts = Throttle(list, config.ThrottleMillSeconds);
  std::string counts;
  bool locked = false;
  for (const auto& burst : bursts) {
    if (!counts.empty()) counts += ' ';
    counts += std::to_string(burst.size());
    // One crowded burst is enough to lock, even if it is not the latest one.
    locked = locked || static_cast<int>(burst.size()) > config.CheckLockCount;
  }
  engine::LogInfo("{} throttleData is {}", tag, counts);
  if (locked) {
    // Without this cut the crowded burst would stay in the list and lock every later check. With a
    // limit of 2, clicks at 0, 2 and 4 s lock and leave 2 and 4; a click at 6 s locks again, while
    // one at 9 s starts a burst of its own and passes.
    list = TakeLast(list, config.CheckLockCount);
    SaveCache(tag, list);
    engine::LogInfo("{} saveData is {}", tag, Joined(list, " "));
    const float freeze = GetFreezeTime(tag, true);
    UnFreezeTimeDic()[tag] = After(now, freeze);
    return {true, freeze};
  }
  // A passed check sets an end time as well, so GetUnFreezeTime having an answer does not mean
  // that the tag is locked.
  UnFreezeTimeDic()[tag] = After(now, FreezeTimeDic().at(tag));
  return {false, 0.0f};
}

// Returns the length before the growth is added, so the first lock uses the configured value. A
// passed check does not shrink it again.
float FrequentCheckUtil::GetFreezeTime(const std::string& tag, bool addFactorial) {
  const FrequentCheckConfig& config = FrequentCheckConfigDic().at(tag);
  float& current = FreezeTimeDic().at(tag);
  const float value = current;
  if (addFactorial) current += config.Factorial;
  return value;
}

std::pair<bool, FrequentCheckUtil::TimePoint> FrequentCheckUtil::GetUnFreezeTime(const std::string& tag) {
  const auto found = UnFreezeTimeDic().find(tag);
  if (found == UnFreezeTimeDic().end()) return {false, TimePoint{}};
  return {true, found->second};
}

// Each click is measured against the first click of its burst, not the one before it.
std::vector<std::vector<TimePoint>> FrequentCheckUtil::Throttle(const std::vector<TimePoint>& times,
                                                                int millSeconds) {
  std::vector<std::vector<TimePoint>> result;
  std::vector<TimePoint> burst;
  for (const TimePoint& time : times) {
    // A click exactly at the limit still belongs to the burst. With 5000 ms, clicks at 0, 4, 6 and
    // 9 s split into 0, 4 and 6, 9.
    if (!burst.empty() && UnixMilliseconds(time) - UnixMilliseconds(burst.front()) > millSeconds) {
      result.push_back(burst);
      burst.clear();
    }
    burst.push_back(time);
  }
  // The last burst is still open when the loop ends. An empty input therefore gives one empty
  // burst, not an empty result.
  result.push_back(burst);
  return result;
}

std::vector<std::vector<int64_t>> FrequentCheckUtil::Throttle(const std::vector<int64_t>& unixSeconds,
                                                              int millSeconds) {
  std::vector<TimePoint> times;
  for (int64_t seconds : unixSeconds) times.push_back(TimePoint(std::chrono::seconds(seconds)));
  std::vector<std::vector<int64_t>> result;
  for (const auto& burst : Throttle(times, millSeconds)) {
    std::vector<int64_t>& out = result.emplace_back();
    for (const TimePoint& time : burst) {
      out.push_back(std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count());
    }
  }
  return result;
}

std::vector<FrequentCheckUtil::TimePoint>& FrequentCheckUtil::GetDateCache(const std::string& tag) {
  auto found = clickData().find(tag);
  if (found != clickData().end()) return found->second;
  return clickData()[tag] = LoadCache(tag);
}

std::vector<FrequentCheckUtil::TimePoint>& FrequentCheckUtil::AddDateCache(const std::string& tag,
                                                                           TimePoint time) {
  std::vector<TimePoint>& list = GetDateCache(tag);
  list.push_back(time);
  engine::LogInfo("clickData  {0}, add value is-{1}", Joined(list, ","), ToText(time));
  return list;
}

void FrequentCheckUtil::ClearDateCache(std::vector<TimePoint>& list, int cacheCount) {
  // The list may grow to twice the cache count before it is cut back: with 6, the thirteenth click
  // leaves the last six.
  if (static_cast<int>(list.size()) > std::max(0, 2 * cacheCount)) list = TakeLast(list, cacheCount);
}

// A stored list that is not a list of date-times reads as empty: the clicks it held are lost, not the check.
std::vector<FrequentCheckUtil::TimePoint> FrequentCheckUtil::LoadCache(const std::string& tag) {
  const std::string text = DataHelper::Instance().GetString(CacheKey(tag), "");
  engine::LogInfo("{} cache is {}", tag, text);
  std::vector<TimePoint> list;
  if (text.empty()) return list;
  try {
    std::vector<std::string> texts;
    engine::FromJson(text, texts, engine::ServiceJsonOptions(CacheKey(tag)));
    for (const std::string& item : texts) {
      // A single entry that does not parse is skipped and the others are kept.
      if (const std::optional<TimePoint> time = FromText(item)) list.push_back(*time);
    }
  } catch (const std::exception&) {
    list.clear();
  }
  return list;
}

void FrequentCheckUtil::SaveCache(const std::string& tag, const std::vector<TimePoint>& list) {
  std::vector<std::string> texts;
  for (const TimePoint& time : list) texts.push_back(ToText(time));
  DataHelper::Instance().SetString(CacheKey(tag), engine::ToJson(texts, engine::JsonWriteOptions{}));
}

// The settings go too, so tags must be configured again before the next check.
void FrequentCheckUtil::ResetForRestart() {
  clickData().clear();
  UnFreezeTimeDic().clear();
  FrequentCheckConfigDic().clear();
  FreezeTimeDic().clear();
}

}  // namespace sdk::accounts
