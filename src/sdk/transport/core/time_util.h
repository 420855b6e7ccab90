// Date and time helpers that the service packages share: Unix seconds of local times, day numbers from
// 2000-01-01, and durations in readable Chinese units.
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/reflect/described.h"

namespace sdk {

ENGINE_ENUM(TimeUnit, Invalid = 0, Millsecond = 1, Second = 2, Minute = 3, Hour = 4, Day = 5, Week = 6,
            Month = 7, Year = 8);

// A length of time in ticks of 100 ns, as engine::DateTime counts them.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, engine::DateTime::kTicksPerSecond>>;

class TimeUtil {
 public:
  static constexpr engine::DateTime startDay{730'119 * engine::DateTime::kTicksPerDay};  // 2000-01-01
  static constexpr engine::DateTime _19700101{engine::DateTime::kUnixEpochTicks};        // UTC

  // The local time now, from the engine's clock.
  static engine::DateTime Now();

  // Whole seconds from the epoch in local time, toward zero; the date is taken as local.
  static int64_t Unix(engine::DateTime dateTime);
  static engine::DateTime ToDateTime(int64_t unixSeconds);
  static engine::DateTime Add2000_01_01Day(int dayIndex);
  static int Subtract2000_01_01Day(engine::DateTime dateTime);
  static int Subtract2000_01_01Day(int64_t unixSeconds);
  // From 22:00 to 07:59.
  static bool AtNight(engine::DateTime dateTime);
  static engine::DateTime StartOfDay(engine::DateTime theDate);
  // One tick before the next midnight.
  static engine::DateTime EndOfDay(engine::DateTime theDate);

  // The largest of day, hour and minute that the span reaches; at least one minute.
  static std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(int resetSeconds);
  static std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(TimeSpan timeSpan);
  static std::string GetTimeMaxUnitFromDay2MinuteStr(int64_t resetSeconds);
  static std::string GetUnitStr(std::pair<TimeUnit, int> unitAndCount);
  static std::string ToReadableAgeString(TimeSpan span);
  // Days, hours and minutes without carry: 1 h 59 min 40 s gives 1小时60分钟.
  static std::string ToReadableString(TimeSpan span);
};

}  // namespace sdk
