/*
 * Checks the UTC date texts ending in "Z" in both directions: time points to text with or without
 * milliseconds, and text back to time points. Formatting cuts what it cannot show, while parsing
 * takes the whole-second form and gives no value for anything else tried here.
 */
#include "platform/time/InternetDateTime.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using tanu::platform::internetDateTimeWithMilliseconds;

TEST(InternetDateTimeTest, UtcWithMillisecondsAndZ)
{
    // The last case lies 1 ms before the epoch, a count of -1. Division toward zero would put it
    // in second 0; it has to round down to 23:59:59 with 999 ms left.
    const sys_time<milliseconds> cases[] = {
        sys_days{2025y / January / 31} + 14h + 5min + 9s + 123ms,
        sys_days{1970y / January / 1},
        sys_days{1969y / December / 31} + 23h + 59min + 59s + 999ms,
    };
    const char* texts[] = {"2025-01-31T14:05:09.123Z", "1970-01-01T00:00:00.000Z", "1969-12-31T23:59:59.999Z"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(internetDateTimeWithMilliseconds(cases[i]), texts[i]);
    // Sub-millisecond parts are cut, not rounded up into the next second.
    EXPECT_EQ(internetDateTimeWithMilliseconds(sys_days{2026y / May / 2} + 10h + 999999us), "2026-05-02T10:00:00.999Z");
}

TEST(InternetDateTimeTest, WholeSecondsRoundTripAndOtherFormsAreRefused)
{
    using namespace std::chrono;
    auto time = sys_days{year{2026} / 1 / 31} + hours{14} + minutes{5} + seconds{9} + milliseconds{999};
    EXPECT_EQ(tanu::platform::internetDateTime(time), "2026-01-31T14:05:09Z");
    EXPECT_EQ(tanu::platform::parseInternetDateTime("2026-01-31T14:05:09Z"), floor<seconds>(time));
    // Refused are a fraction, a numeric offset even though it is zero, 30 February, a space for
    // the "T", empty text and month 13.
    for (const char* other : {"2026-01-31T14:05:09.123Z", "2026-01-31T14:05:09+00:00", "2026-02-30T00:00:00Z",
                              "2026-01-31 14:05:09Z", "", "2026-13-01T00:00:00Z"})
        EXPECT_FALSE(tanu::platform::parseInternetDateTime(other)) << other;
    // Every four-digit year reads in seconds; a clock time only within its range.
    EXPECT_EQ(tanu::platform::parseInternetDateTimeSeconds("2999-01-01T00:00:00Z"),
              sys_seconds{sys_days{year{2999} / 1 / 1}});
    EXPECT_EQ(tanu::platform::parseInternetDateTimeSeconds("0001-01-01T00:00:00Z"),
              sys_seconds{sys_days{year{1} / 1 / 1}});
    // A system clock counting nanoseconds in 64 bits ends in April 2262, so 2999 would overflow it
    // while the end of 2261 still fits.
    EXPECT_FALSE(tanu::platform::parseInternetDateTime("2999-01-01T00:00:00Z"));
    EXPECT_EQ(tanu::platform::parseInternetDateTime("2261-12-31T23:59:59Z"),
              sys_days{year{2261} / 12 / 31} + hours{23} + minutes{59} + seconds{59});
}
