/*
 * Converts between milliseconds since 1970 and ISO 8601 text, and reads the peer's clock for a
 * request. Formatting and parsing both work on local time: the offset is added before the calendar
 * fields are taken, and subtracted again once they have been read.
 */
#include "service_peer/service_time.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "service_peer/peer.h"
#include "service_peer/router.h"

namespace service_peer {

int64_t NowMs(const Call& call) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(call.peer.Now().time_since_epoch()).count();
}

std::string IsoTime(int64_t unixMs, int offsetMinutes) {
  using namespace std::chrono;
  // Shifting the instant by the offset makes the UTC calendar arithmetic below give local fields:
  // 0 with an offset of 330 prints as 1970-01-01T05:30:00.000+05:30.
  const sys_time<milliseconds> local{milliseconds(unixMs + offsetMinutes * 60'000LL)};
  // floor rounds towards the earlier day, so times before 1970 keep a time of day that is not
  // negative: -1 gives 1969-12-31T23:59:59.999Z.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{local - day};
  const int magnitude = std::abs(offsetMinutes);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                long(time.minutes().count()), long(time.seconds().count()), long(time.subseconds().count()));
  std::string out(text);
  if (offsetMinutes != 0) {
    out.pop_back();
    // The sign is printed apart from the hours, because -30 / 60 is 0 and would lose it; -30 comes
    // out as "-00:30".
    std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    out += text;
  }
  return out;
}

std::optional<IsoMoment> ParseIso(const std::string& text) {
  int year, month, day, hour = 0, minute = 0, second = 0, consumed = 0;
  // %n does not count towards the result, so 6 means that all the fields were read, and consumed
  // is where the fraction or zone begins.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                  &consumed) != 6)
    return std::nullopt;
  size_t at = consumed;
  int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    int64_t scale = 1000;
    for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
      // ".25" adds 2 * 100 and 5 * 10, giving 250 ms. From the fourth digit on the scale is 0, so
      // finer digits are cut off, not rounded.
      scale /= 10;
      fraction += (text[at] - '0') * scale;
    }
  }
  int offset = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int hours = 0, minutes = 0;
    if (std::sscanf(text.c_str() + at + 1, "%2d:%2d", &hours, &minutes) != 2) return std::nullopt;
    offset = (text[at] == '-' ? -1 : 1) * (hours * 60 + minutes);
  } else if (at >= text.size() || (text[at] != 'Z' && text[at] != 'z')) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                            std::chrono::day(unsigned(day))};
  // Refuses dates the calendar lacks, such as 30 February, before they are turned into a day
  // count.
  if (!date.ok()) return std::nullopt;
  const int64_t localDays = sys_days(date).time_since_epoch().count();
  const int64_t localMs = ((localDays * 24 + hour) * 60 + minute) * 60'000LL + second * 1000LL + fraction;
  // The local day is kept from before the offset is removed: 1970-01-02T01:00:00+02:00 has local
  // day 1, though its unixMs of 82,800,000 still falls on day 0 in UTC.
  return IsoMoment{localMs - offset * 60'000LL, offset, localDays};
}

}  // namespace service_peer
