#pragma once
// The peer's clock as the services read and write it: milliseconds since 1970 by the peer's own clock (which
// the tests may move), and ISO 8601 times.

#include <cstdint>
#include <optional>
#include <string>

namespace service_peer {

struct Call;

// Now by the peer's clock, in milliseconds since 1970.
int64_t NowMs(const Call& call);

// ISO 8601 in milliseconds: "Z" for UTC, else the offset the time was written in.
std::string IsoTime(int64_t unixMs, int offsetMinutes = 0);

struct IsoMoment {
  int64_t unixMs = 0;
  int offsetMinutes = 0;
  int64_t localDay = 0;  // Days since 1970 in the time's own offset.
};

// A time with "Z" or an offset, with or without a fraction of a second; none when it is not one.
std::optional<IsoMoment> ParseIso(const std::string& text);

}  // namespace service_peer
