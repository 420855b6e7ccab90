/*
 * Converts between engine dates, Unix seconds and day numbers counted from startDay, and turns
 * durations into short Chinese texts. All date arithmetic is done on whole 100 ns ticks, and
 * integer division drops remainders toward zero. Unix and ToDateTime share one local epoch, so
 * each undoes the other down to the second. For durations, a span is first reduced to a unit and a
 * count, or split into signed parts, and then put into words.
 */
#include "sdk/transport/core/time_util.h"

#include <cmath>

namespace sdk {

namespace {

constexpr int64_t kTicksPerMinute = 60 * engine::DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

// The parts of a span as a clock shows them: each keeps the sign of the span.
struct SpanParts {
  // Only days is unbounded; the other parts wrap at the next larger unit. A span of -90 minutes
  // gives hours -1 and minutes -30, because % keeps the sign of the left side.
  explicit SpanParts(TimeSpan span)
      : ticks(span.count()),
        days(ticks / engine::DateTime::kTicksPerDay),
        hours(ticks / kTicksPerHour % 24),
        minutes(ticks / kTicksPerMinute % 60),
        seconds(ticks / engine::DateTime::kTicksPerSecond % 60) {}

  // ticks has to stay first: members are initialised in this order, and the others are computed
  // from it.
  int64_t ticks, days, hours, minutes, seconds;
};

engine::DateTime EpochInLocalTime() { return engine::Clock::ToLocal(TimeUtil::_19700101); }

}  // namespace

engine::DateTime TimeUtil::Now() { return engine::Clock::LocalNow(); }

int64_t TimeUtil::Unix(engine::DateTime dateTime) {
  return (dateTime.ticks - EpochInLocalTime().ticks) / engine::DateTime::kTicksPerSecond;
}

engine::DateTime TimeUtil::ToDateTime(int64_t unixSeconds) {
  return {EpochInLocalTime().ticks + unixSeconds * engine::DateTime::kTicksPerSecond};
}

engine::DateTime TimeUtil::Add2000_01_01Day(int dayIndex) {
  return {startDay.ticks + dayIndex * engine::DateTime::kTicksPerDay};
}

int TimeUtil::Subtract2000_01_01Day(engine::DateTime dateTime) {
  // 2000-01-02 23:59 is still day 1. Negative numbers begin one full day before startDay.
  return static_cast<int>((dateTime.ticks - startDay.ticks) / engine::DateTime::kTicksPerDay);
}

int TimeUtil::Subtract2000_01_01Day(int64_t unixSeconds) {
  // Goes through local time, so the day number changes at local midnight.
  return Subtract2000_01_01Day(ToDateTime(unixSeconds));
}

bool TimeUtil::AtNight(engine::DateTime dateTime) {
  const int hour = dateTime.ToCalendar().hour;
  // The range wraps past midnight, hence the "or": 22 and 23 pass the first test, 0 to 7 the
  // second.
  return hour > 21 || hour < 8;
}

engine::DateTime TimeUtil::StartOfDay(engine::DateTime theDate) { return theDate.Date(); }

engine::DateTime TimeUtil::EndOfDay(engine::DateTime theDate) {
  return {theDate.Date().ticks + engine::DateTime::kTicksPerDay - 1};
}

std::pair<TimeUnit, int> TimeUtil::GetTimeMaxUnitFromDay2Minute(int resetSeconds) {
  return GetTimeMaxUnitFromDay2Minute(
      std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(resetSeconds)));
}

std::pair<TimeUnit, int> TimeUtil::GetTimeMaxUnitFromDay2Minute(TimeSpan timeSpan) {
  const int64_t ticks = timeSpan.count();
  // A span that has run out gets Invalid with 0, which GetUnitStr words as "0分钟".
  if (ticks <= 0) return {TimeUnit::Invalid, 0};
  if (ticks >= engine::DateTime::kTicksPerDay)
    return {TimeUnit::Day, static_cast<int>(ticks / engine::DateTime::kTicksPerDay)};
  if (ticks >= kTicksPerHour) return {TimeUnit::Hour, static_cast<int>(ticks / kTicksPerHour)};
  // 30 seconds divides to 0 minutes and is raised to 1, so time that is left never shows as none.
  return {TimeUnit::Minute, std::max(1, static_cast<int>(ticks / kTicksPerMinute))};
}

std::string TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(int64_t resetSeconds) {
  return GetUnitStr(
      GetTimeMaxUnitFromDay2Minute(std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(resetSeconds))));
}

std::string TimeUtil::GetUnitStr(std::pair<TimeUnit, int> unitAndCount) {
  // Minute has no case below and keeps this starting word.
  const char* word = "分钟";
  switch (unitAndCount.first) {
    case TimeUnit::Millsecond: word = "毫秒"; break;
    case TimeUnit::Second: word = "秒"; break;
    case TimeUnit::Hour: word = "小时"; break;
    case TimeUnit::Day: word = "日"; break;
    case TimeUnit::Month: word = "月"; break;
    case TimeUnit::Year: word = "年"; break;
    default: break;
  }
  return fmt::format("{0}{1}", unitAndCount.second, word);
}

std::string TimeUtil::ToReadableAgeString(TimeSpan span) {
  // The result is rounded, not the count of completed years: 200 days is 0.55 and gives 1, 180
  // days is 0.49 and gives 0.
  const double years = static_cast<double>(SpanParts(span).days) / 365.25;
  return fmt::format("{}", static_cast<int64_t>(std::round(years)));  // Halves away from zero.
}

std::string TimeUtil::ToReadableString(TimeSpan span) {
  const SpanParts parts(span);
  // The absolute parts decide which units appear, while the signed ones supply the numbers: -90
  // minutes reads "-1小时-30分钟".
  const SpanParts absolute(TimeSpan(std::abs(span.count())));
  // More than 30 seconds rounds a shown minute up: 5 min 40 s gives 6, 5 min 30 s stays 5.
  // Negative spans are not rounded.
  const int extra = parts.minutes >= 1 && parts.seconds > 30 ? 1 : 0;
  std::string text;
  if (absolute.days >= 1) text += fmt::format("{}天", parts.days);
  if (absolute.hours >= 1) text += fmt::format("{}小时", parts.hours);
  if (absolute.minutes >= 1) text += fmt::format("{}分钟", parts.minutes + extra);
  // Reached only below one minute, so zero reads "0秒".
  if (text.empty()) text = fmt::format("{}秒", parts.seconds);
  return text;
}

}  // namespace sdk
