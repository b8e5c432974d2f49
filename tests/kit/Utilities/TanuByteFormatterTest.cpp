/*
 * Pins down the texts made for byte counts, durations, rates and CSV cells, and the arithmetic of
 * the savings percentage. The text tests are tables of input and exact expected output, run
 * through one static function each. Much of the input sits on a unit boundary or is negative, not
 * a number or at the limit of 64 bits.
 */
#include "kit/Utilities/TanuByteFormatter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using tanu::kit::TanuByteFormatter;

TEST(TanuByteFormatterTest, ByteCountsChooseTheUnitBeforeRounding)
{
    // Units step by 1000 and are chosen from the exact count: 999,999 is still below a million, so
    // it prints as 1000.0 KB and not 1.0 MB. KB and MB carry one decimal, GB and TB two.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1.0 KB"},
        {1536, "1.5 KB"},
        {999'999, "1000.0 KB"},
        {1'000'000, "1.0 MB"},
        {999'999'999, "1000.0 MB"},
        {1'500'000'000, "1.50 GB"},
        {1'000'000'000'000, "1.00 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.04 TB"},
        {-5, "0 B"},
        {std::numeric_limits<std::int64_t>::min(), "0 B"},
    };
    for (auto [count, text] : cases)
        EXPECT_EQ(TanuByteFormatter::format(count), text) << count;
}

TEST(TanuByteFormatterTest, DurationsRoundHalvesAwayFromZero)
{
    // Rounding to whole seconds comes before the split, so 3599.5 becomes 3600 and gains an hour
    // field. Hours do not wrap at 24. Infinity and 1e300 are held at the largest 64-bit count,
    // 9223372036854775807 seconds, while negative and NaN input gives zero.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},
        {59.5, "01:00"},
        {187, "03:07"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {3723, "1:02:03"},
        {25 * 3600 + 61, "25:01:01"},
        {-3, "00:00"},
        {std::nan(""), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {std::numeric_limits<double>::infinity(), "2562047788015215:30:07"},
        {1e300, "2562047788015215:30:07"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(TanuByteFormatter::formatDuration(seconds), text) << seconds;
}

TEST(TanuByteFormatterTest, Rates)
{
    // As with counts, the unit is picked before rounding: 999.5 stays in B/s and prints as 1000.
    const std::pair<double, const char*> cases[] = {
        {999.4, "999 B/s"},           {999.5, "1000 B/s"}, {1000, "1.0 KB/s"},      {2'500'000, "2.5 MB/s"},
        {2'500'000'000, "2.50 GB/s"}, {-1, "0 B/s"},       {std::nan(""), "0 B/s"},
    };
    for (auto [rate, text] : cases)
        EXPECT_EQ(TanuByteFormatter::formatRate(rate), text) << rate;
}

TEST(TanuByteFormatterTest, CsvCellsAreQuotedAndDefusedAgainstFormulas)
{
    // Only the first character decides whether an apostrophe is put in front, so "a=b" gets none.
    // Inner quotes are doubled, and the enclosing quotes are added even to empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@cmd", "\"'@cmd\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"x\"", "\"'=\"\"x\"\"\""},
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a=b", "\"a=b\""},
    };
    for (auto [text, cell] : cases)
        EXPECT_EQ(TanuByteFormatter::csvSafeField(text), cell) << text;
}

TEST(TanuByteFormatterTest, SavingsPercent)
{
    EXPECT_DOUBLE_EQ(TanuByteFormatter::savingsPercent(200, 50), 75.0);
    EXPECT_DOUBLE_EQ(TanuByteFormatter::savingsPercent(0, 50), 0.0);
    // An original size of zero or less gives 0, which avoids a division by zero; growth gives a
    // negative percentage.
    EXPECT_DOUBLE_EQ(TanuByteFormatter::savingsPercent(-10, 5), 0.0);
    EXPECT_DOUBLE_EQ(TanuByteFormatter::savingsPercent(100, 150), -50.0);
    // A difference beyond 64 bits must not trap.
    double huge = TanuByteFormatter::savingsPercent(std::numeric_limits<std::int64_t>::max(),
                                                    std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(std::isfinite(huge));
    // The difference is 2^64 - 1, about twice the first argument, so the result lies near 200
    // percent.
    EXPECT_GT(huge, 199.0);
}
