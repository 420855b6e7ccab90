/*
 * Does the calendar arithmetic by viewing a moment at a fixed offset and reading its local fields,
 * so the device's time zone plays no part.
 */
#include "sdk/realname/realname_utils.h"

namespace sdk::realname {

DateTimeOffset RealNameUtils::At(DateTimeOffset time, int offsetMinutes) {
  time.offsetMinutes = offsetMinutes;
  return time;
}

DateTimeOffset RealNameUtils::FromUnix(int64_t unixSeconds, int offsetMinutes) {
  return DateTimeOffset::FromUtc(engine::DateTime::FromUnixSeconds(unixSeconds), offsetMinutes);
}

// Compares in UTC, so the two offsets may differ; exactly expireDays later is not yet expired.
bool RealNameUtils::IsExpired(DateTimeOffset now, DateTimeOffset detectTime, int expireDays) {
  return now.Utc() > detectTime.Utc().AddSeconds(expireDays * 86400.0);
}

bool RealNameUtils::IsWeekendInChina(DateTimeOffset time) {
  // Day 0 of the ticks (1 January of the year 1) was a Monday.
  const int64_t day = At(time, kChinaOffsetMinutes).Local().ticks / engine::DateTime::kTicksPerDay;
  const int weekday = static_cast<int>(day % 7);  // 0 Monday ... 6 Sunday
  return weekday >= 4;
}

// The end hour is excluded: 20 and 21 cover 20:00:00 to 20:59:59. A range across midnight, such as
// 22 to 6, matches no hour.
bool RealNameUtils::IsInTimeRangeChinaLocal(DateTimeOffset time, int startHour, int endHour) {
  const int hour = At(time, kChinaOffsetMinutes).Local().ToCalendar().hour;
  return hour >= startHour && hour < endHour;
}

uint32_t RealNameUtils::GetAgeByUnixSeconds(int64_t unixSeconds, DateTimeOffset now,
                                            int timeZoneOffsetMinutes) {
  if (unixSeconds < 0) return 0;
  const auto birth = FromUnix(unixSeconds, timeZoneOffsetMinutes).Local().ToCalendar();
  const auto today = At(now, timeZoneOffsetMinutes).Local().ToCalendar();
  int age = today.year - birth.year;
  // The year difference is one too many before this year's birthday: born 15 June 2010, on 14 June
  // 2024 the age is 14 - 1 = 13.
  if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) --age;
  return age < 0 ? 0 : static_cast<uint32_t>(age);
}

}  // namespace sdk::realname
