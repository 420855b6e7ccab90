// The times the peer's services read and write: one reader serves the mailbox and the game service alike.

#include "service_peer/service_time.h"

#include <gmock/gmock.h>

namespace service_peer {
namespace {

// One row of the table. When valid is false the test stops before the numbers, so the zeros in
// those rows are placeholders.
struct Reading {
  const char* text;
  bool valid;
  int64_t unixMs;
  int offsetMinutes;
  // Days since 1970 on the calendar of the text's own offset, not of UTC: 19:00 at -05:00 on 31
  // December is midnight UTC of day 20,819, but counts as day 20,818.
  int64_t localDay;
};

class ReadingAnIsoTime : public testing::TestWithParam<Reading> {};

TEST_P(ReadingAnIsoTime, GivesItsMomentItsOffsetAndItsOwnDay) {
  const Reading& reading = GetParam();
  const std::optional<IsoMoment> moment = ParseIso(reading.text);
  ASSERT_EQ(moment.has_value(), reading.valid) << reading.text;
  // A rejected text has met its expectation by now, and reading through the empty optional below
  // would be undefined.
  if (!moment) return;
  EXPECT_EQ(moment->unixMs, reading.unixMs) << reading.text;
  EXPECT_EQ(moment->offsetMinutes, reading.offsetMinutes) << reading.text;
  EXPECT_EQ(moment->localDay, reading.localDay) << reading.text;
}

// 2027-01-01T00:00:00Z is 1,798,761,600 s after 1970, day 20,819.
INSTANTIATE_TEST_SUITE_P(
    ServiceTime, ReadingAnIsoTime,
    testing::Values(Reading{"2027-01-01T00:00:00Z", true, 1'798'761'600'000, 0, 20'819},
                    Reading{"2027-01-01T00:00:00.250z", true, 1'798'761'600'250, 0, 20'819},
                    Reading{"2027-01-01T00:00:00.5Z", true, 1'798'761'600'500, 0, 20'819},
                    // Eight in the morning in Beijing is still the last day of the year in London.
                    Reading{"2027-01-01T07:30:00+08:00", true, 1'798'761'600'000 - 30 * 60'000, 480, 20'819},
                    Reading{"2026-12-31T19:00:00-05:00", true, 1'798'761'600'000, -300, 20'818},
                    Reading{"2027-01-01T00:00:00", false, 0, 0, 0},
                    Reading{"2027-02-30T00:00:00Z", false, 0, 0, 0},
                    Reading{"2027-01-01T00:00:00+8", false, 0, 0, 0}, Reading{"yesterday", false, 0, 0, 0}));

TEST(ServiceTime, WritesWhatItReadsInTheOffsetAsked) {
  EXPECT_EQ(IsoTime(1'798'761'600'250), "2027-01-01T00:00:00.250Z");
  EXPECT_EQ(IsoTime(1'798'761'600'000, 480), "2027-01-01T08:00:00.000+08:00");
  // The sign covers hours and minutes together: 90 minutes before midnight is 22:30 of the
  // previous day, written -01:30.
  EXPECT_EQ(IsoTime(1'798'761'600'000, -90), "2026-12-31T22:30:00.000-01:30");
  // 345 is +05:45, so an offset that is no whole hour has to survive the round trip, as do the
  // 12.345 seconds past midnight.
  for (const int offset : {0, 480, -300, 345}) {
    const std::optional<IsoMoment> back = ParseIso(IsoTime(1'798'761'612'345, offset));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unixMs, 1'798'761'612'345);
    EXPECT_EQ(back->offsetMinutes, offset);
  }
}

}  // namespace
}  // namespace service_peer
