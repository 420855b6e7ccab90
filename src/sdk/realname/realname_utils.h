// Small date functions of the real-name rules. China works at UTC+8 and Vietnam at UTC+7, fixed offsets
// applied to the server's clock.
#pragma once

#include <cstdint>

#include "sdk/clients/date_time_offset.h"

namespace sdk::realname {

inline constexpr int kChinaOffsetMinutes = 8 * 60;
inline constexpr int kVietnamOffsetMinutes = 7 * 60;

class RealNameUtils {
 public:
  // Strictly later than detectTime plus that many days.
  static bool IsExpired(DateTimeOffset now, DateTimeOffset detectTime, int expireDays);
  // Friday, Saturday or Sunday at UTC+8.
  static bool IsWeekendInChina(DateTimeOffset time);
  static bool IsInTimeRangeChinaLocal(DateTimeOffset time, int startHour, int endHour);
  // Whole years between the birth time and now at that offset; 0 for a negative time or one after now.
  static uint32_t GetAgeByUnixSeconds(int64_t unixSeconds, DateTimeOffset now, int timeZoneOffsetMinutes);
  // The same moment seen at another offset.
  static DateTimeOffset At(DateTimeOffset time, int offsetMinutes);
  static DateTimeOffset FromUnix(int64_t unixSeconds, int offsetMinutes = 0);
};

}  // namespace sdk::realname
