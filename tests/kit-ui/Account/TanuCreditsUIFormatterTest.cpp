/*
 * Pins the text and numbers that TanuCreditsUIFormatter produces for credit balances, dollar
 * amounts, byte counts, limit fields and progress bars. One shared table of credit figures runs
 * twice, first under the locale the process already has and then under a Turkish C locale, and the
 * results must be identical. The limit tests cover both directions, text to cap and cap to text,
 * and join them in a round trip.
 */
#include "kit-ui/Account/TanuCreditsUIFormatter.h"

#include "support/TestSupport.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>

using tanu::kit::TanuLanguage;
using F = tanu::kit::ui::TanuCreditsUIFormatter;

namespace {

// From 100 upwards a figure is rounded to a whole number; below that it keeps at most two
// decimals, without trailing zeros. 99.996 rounds to 100.00 and so prints as 100, while 99.9 stays
// as it is. Negative, infinite and NaN values print as 0.
void checkCredits()
{
    struct Case {
        double value;
        const char* en;
        const char* tr;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {250.6, "251", "251"},
        {1234, "1,234", "1.234"},
        {12, "12", "12"},
        {11.997, "12", "12"},
        {12.5, "12.5", "12,5"},
        {3.14159, "3.14", "3,14"},
        {0.05, "0.05", "0,05"},
        {99.996, "100", "100"},
        {99.9, "99.9", "99,9"},
        {100.4, "100", "100"},
        {-3, "0", "0"},
        {inf, "0", "0"},
        {std::nan(""), "0", "0"},
        {12500, "12,500", "12.500"},
        {2345.678, "2,346", "2.346"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(F::formatCredits(c.value, TanuLanguage::en), c.en) << c.value;
        EXPECT_EQ(F::formatCredits(c.value, TanuLanguage::tr), c.tr) << c.value;
    }
    EXPECT_EQ(F::formatUSD(F::usdFromMicros(2'345'678)), "$2.35");
    EXPECT_EQ(F::formatBytes(1'073'741'824), "1.0 GB");
    // The unit is chosen before rounding: one byte short of a GB is 1023.999 MB, which prints as
    // 1024 MB.
    EXPECT_EQ(F::formatBytes(1'073'741'823), "1024 MB");
    EXPECT_EQ(F::formatBytes(1'000'000), "1 MB");
    EXPECT_EQ(F::formatBytes(0), "");
    EXPECT_EQ(F::formatBytes(-1), "");
    EXPECT_EQ(F::parseLimitInput(" 2 500,5 "), (F::LimitInput{true, 2500.5}));
}

} // namespace

TEST(TanuCreditsUIFormatterTest, CreditsFollowTheInterfaceLanguage)
{
    checkCredits();
}

TEST(TanuCreditsUIFormatterTest, CreditsIgnoreATurkishCLocale)
{
    // Qt sets the C locale from the environment; the figures must not change.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a missing locale and leaves the current one in place.
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) {
        // Not installed: build one in the sandbox from the locale sources.
        auto dir = tanu::test::makeTempDir("locale");
        tanu::test::runCommand("localedef -i tr_TR -f UTF-8 " + tanu::test::shellQuote((dir / "tr_TR.UTF-8").string()) +
                               " 2>/dev/null");
        ::setenv("LOCPATH", dir.c_str(), 1);
    }
    // LOCPATH points glibc at the temporary directory, so this second try can succeed where the
    // first failed.
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
        GTEST_SKIP() << "no tr_TR.UTF-8 locale and no locale sources";
    // Without a comma in force here, the checks below would pass without testing anything.
    ASSERT_EQ(fmt::format("{}", std::localeconv()->decimal_point), ",");
    checkCredits();
    // A parse that followed this locale would stop at the point and give 12.
    EXPECT_EQ(F::parseLimitInput("12.5").value, 12.5);
    EXPECT_EQ(F::editableNumberText(12.5), "12.50");
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_ALL, before.c_str());
    ::unsetenv("LOCPATH");
}

TEST(TanuCreditsUIFormatterTest, LimitInput)
{
    struct Case {
        const char* text;
        bool valid;
        std::optional<double> value;
    };
    // Blank text and 0 are valid input meaning no cap, so they carry no value. A single comma is
    // read as the decimal point, but a comma together with a point is rejected.
    const Case cases[] = {
        {"", true, std::nullopt},
        {"   ", true, std::nullopt},
        {"0", true, std::nullopt},
        {"-5", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"inf", false, std::nullopt},
        {"nan", false, std::nullopt},
        {" 2 500,5 ", true, 2500.5},
        {"1,000.50", false, std::nullopt},
        {"1e3", true, 1000},
        {"12,5", true, 12.5},
        {"1 000", true, 1000},
        {"+7", true, 7},
        {"5x", false, std::nullopt},
        {"0,001", true, 0.001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F::parseLimitInput(c.text), (F::LimitInput{c.valid, c.value})) << c.text;
}

TEST(TanuCreditsUIFormatterTest, EditableTextReadsBackAsTheSameCap)
{
    struct Case {
        std::optional<double> cap;
        const char* text;
    };
    // Two decimals are used only if they keep the cap exact: 0.001 would become 0.00 and read back
    // as no cap.
    const Case cases[] = {
        {std::nullopt, ""},
        {0, ""},
        {-3, ""},
        {7, "7"},
        {7.25, "7.25"},
        {12.5, "12.50"},
        {1234.5, "1234.50"},
        {0.001, "0.001"},
        {5.004, "5.004"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        const auto text = F::editableNumberText(c.cap);
        EXPECT_EQ(text, c.text);
        // Caps of 0 and -3 give empty text, which reads back as no value, so they can't
        // round-trip.
        if (c.cap && *c.cap > 0) {
            EXPECT_EQ(F::parseLimitInput(text).value, c.cap) << text;
        }
    }
}

TEST(TanuCreditsUIFormatterTest, UnitsAndProgress)
{
    EXPECT_DOUBLE_EQ(F::creditsFromMicros(12'500'000, 1000), 12500);
    EXPECT_DOUBLE_EQ(F::creditsFromMicros(12'500'000, 0), 12500) << "no unit means the default 1000";
    EXPECT_DOUBLE_EQ(F::creditsFromMicros(12'500'000, -4), 12500);
    EXPECT_DOUBLE_EQ(F::usdFromMicros(-5), 0);
    EXPECT_EQ(F::unitSuffix(TanuLanguage::tr), "kr");
    EXPECT_EQ(F::unitSuffix(TanuLanguage::de), "cr");

    // The width is the fraction times 200, but a non-zero fill gets at least 4: 0.001 would be
    // only 0.2 wide.
    EXPECT_DOUBLE_EQ(F::progressFillWidth(0.001, 200), 4);
    EXPECT_DOUBLE_EQ(F::progressFillWidth(0, 200), 0);
    EXPECT_DOUBLE_EQ(F::progressFillWidth(-1, 200), 0);
    EXPECT_DOUBLE_EQ(F::progressFillWidth(std::nan(""), 200), 0);
    EXPECT_DOUBLE_EQ(F::progressFillWidth(1.7, 200), 200);
    EXPECT_DOUBLE_EQ(F::progressFillWidth(0.24, 200), 48);
}
