// A moment as the services write it: ISO 8601 text that carries its UTC offset, such as
// "2030-01-31T12:00:00.000+08:00". The smallest value (1 January of the year 1, offset zero) is what a
// reply that leaves the member out reads as.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/reflect/described.h"

namespace sdk {

struct DateTimeOffset {
  ENGINE_RECORD(DateTimeOffset)

  static DateTimeOffset FromUtc(engine::DateTime utc, int offsetMinutes = 0);
  // None for text that is not a date and time with an optional offset ("Z" or "+hh:mm").
  static std::optional<DateTimeOffset> Parse(std::string_view text);

  engine::DateTime Utc() const { return utc; }
  engine::DateTime Local() const { return utc.AddSeconds(offsetMinutes * 60.0); }
  std::string ToString() const;

  auto operator<=>(const DateTimeOffset& other) const { return utc <=> other.utc; }
  bool operator==(const DateTimeOffset& other) const { return utc == other.utc; }

  engine::DateTime utc{};
  int offsetMinutes = 0;
};

}  // namespace sdk
