#include "sdk/clients/date_time_offset.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/reflect/type.h"

namespace sdk {
namespace {

// Reads exactly `count` digits at `at`, moving past them.
bool Digits(std::string_view text, size_t& at, int count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool Sign(std::string_view text, size_t at, char sign) { return at < text.size() && text[at] == sign; }

}  // namespace

ENGINE_DESCRIBE(DateTimeOffset) {
  type.ValueRecord();
  type.FromJson([](DateTimeOffset& value, const engine::Json& json) {
    if (!json.is_string()) throw std::runtime_error("a date and time with its offset");
    std::optional<DateTimeOffset> read = DateTimeOffset::Parse(json.get<std::string>());
    if (!read) throw std::runtime_error("a date and time with its offset");
    value = *read;
    return true;
  });
  type.ToJson([](const DateTimeOffset& value, engine::Json& json) { json = value.ToString(); });
}

DateTimeOffset DateTimeOffset::FromUtc(engine::DateTime utc, int offsetMinutes) {
  DateTimeOffset value;
  value.utc = utc;
  value.offsetMinutes = offsetMinutes;
  return value;
}

std::optional<DateTimeOffset> DateTimeOffset::Parse(std::string_view text) {
  engine::DateTime::Calendar c;
  size_t at = 0;
  if (!Digits(text, at, 4, c.year) || !Sign(text, at++, '-') || !Digits(text, at, 2, c.month) ||
      !Sign(text, at++, '-') || !Digits(text, at, 2, c.day))
    return std::nullopt;
  int64_t fractionTicks = 0;
  if (at < text.size() && (text[at] == 'T' || text[at] == 't' || text[at] == ' ')) {
    ++at;
    if (!Digits(text, at, 2, c.hour) || !Sign(text, at++, ':') || !Digits(text, at, 2, c.minute) ||
        !Sign(text, at++, ':') || !Digits(text, at, 2, c.second))
      return std::nullopt;
    if (Sign(text, at, '.')) {
      ++at;
      int64_t scale = engine::DateTime::kTicksPerSecond;
      const size_t first = at;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        scale /= 10;
        fractionTicks += (text[at] - '0') * scale;
        ++at;
      }
      if (at == first) return std::nullopt;
    }
  }
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 || c.minute > 59 || c.second > 60)
    return std::nullopt;
  int offset = 0;
  if (at < text.size()) {
    if (text[at] == 'Z' || text[at] == 'z') {
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      const int sign = text[at++] == '-' ? -1 : 1;
      int hours = 0, minutes = 0;
      if (!Digits(text, at, 2, hours)) return std::nullopt;
      if (Sign(text, at, ':')) ++at;
      if (!Digits(text, at, 2, minutes) || hours > 14 || minutes > 59) return std::nullopt;
      offset = sign * (hours * 60 + minutes);
    } else {
      return std::nullopt;
    }
  }
  if (at != text.size()) return std::nullopt;
  const engine::DateTime local = engine::DateTime::From(c);
  return FromUtc({local.ticks + fractionTicks - offset * 60 * engine::DateTime::kTicksPerSecond}, offset);
}

std::string DateTimeOffset::ToString() const {
  const int magnitude = std::abs(offsetMinutes);
  return fmt::format("{}{}{:02}:{:02}", Local().Format("yyyy-MM-ddTHH:mm:ss.fff"),
                     offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

}  // namespace sdk
