/*
 * Checks how an app's credit budget becomes display text, a percentage and a warning tone, in
 * English and Turkish. A table of daily budgets goes through make, and the static percentage and
 * tone functions are then called with extreme ratios. The second test covers the badge, the text
 * shown without a budget, and the warnings, which are passed in separately and appear even when
 * there is no budget.
 */
#include "kit-ui/Account/TanuAppBudgetSummary.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using T = TanuBudgetTone;

namespace {
// Sets the daily figures only, so the monthly period of each case has no limit and nothing spent.
TanuAppBudgetStatus budget(std::optional<double> daily, double spentToday, std::optional<double> dailyRatio = {})
{
    TanuAppBudgetStatus b;
    b.app = "TanuPDF";
    b.dailyLimitCredits = daily;
    b.spentTodayCredits = spentToday;
    b.dailyRatio = dailyRatio;
    return b;
}
} // namespace

TEST(TanuAppBudgetSummaryTest, PeriodFigures)
{
    struct Case {
        TanuAppBudgetStatus budget;
        const char* en;
        const char* tr;
        bool hasCap;
        std::int64_t percent;
        T tone;
    };
    // A ratio given in the status wins over spent / limit: 12 of 50 is 24%, but with 0.95 it shows
    // 95%. The text stops at 999%, where 25 of 2 would be 1250%. A limit of zero or less counts as
    // no cap, yet a given ratio still sets percentage and tone.
    const Case cases[] = {
        {budget(50, 12), "12 / 50 cr (24%)", "12 / 50 kr (24%)", true, 24, T::success},
        {budget(50, 40), "40 / 50 cr (80%)", "40 / 50 kr (80%)", true, 80, T::warning},
        {budget(50, 50), "50 / 50 cr (100%)", "50 / 50 kr (100%)", true, 100, T::danger},
        {budget(50, 12, 0.95), "12 / 50 cr (95%)", "12 / 50 kr (95%)", true, 95, T::warning},
        {budget(2, 25), "25 / 2 cr (999%)", "25 / 2 kr (999%)", true, 999, T::danger},
        {budget(std::nullopt, 3), "3 cr · No cap", "3 kr · Limitsiz", false, 0, T::success},
        {budget(0, 3, 0.9), "3 cr · No cap", "3 kr · Limitsiz", false, 90, T::warning},
        {budget(-1, 1234.5), "1,234 cr · No cap", "1.234 kr · Limitsiz", false, 0, T::success},
    };
    for (const auto& c : cases) {
        auto en = TanuAppBudgetSummary::make("TanuPDF", c.budget, {}, TanuLanguage::en);
        auto tr = TanuAppBudgetSummary::make("TanuPDF", c.budget, {}, TanuLanguage::tr);
        ASSERT_EQ(en.periods.size(), 2u);
        EXPECT_EQ(en.periods[0].valueText, c.en);
        EXPECT_EQ(tr.periods[0].valueText, c.tr);
        EXPECT_EQ(en.periods[0].hasCap, c.hasCap);
        EXPECT_EQ(en.periods[0].percentage, c.percent);
        EXPECT_EQ(en.periods[0].tone, c.tone);
        EXPECT_EQ(en.periods[1].valueText, "0 cr · No cap");
        EXPECT_EQ(tr.periods[1].title, "Bu Ay");
    }
    // NaN gives the upper bound. Negative ratios are not raised to zero, but are held at a lower
    // bound that still fits the integer type.
    EXPECT_EQ(TanuAppBudgetSummary::percentage(std::nan("")), 999);
    EXPECT_EQ(TanuAppBudgetSummary::percentage(-5), -500);
    EXPECT_EQ(TanuAppBudgetSummary::percentage(-1e300), -1'000'000'000'000'000);
    // 12.5 rounds up to 13.
    EXPECT_EQ(TanuAppBudgetSummary::percentage(0.125), 13);
    // The tone looks at the ratio, not the rounded percentage: 0.7999 would round to 80%, yet it
    // is still below the warning level of 0.8.
    EXPECT_EQ(TanuAppBudgetSummary::tone(0.7999), T::success);
}

TEST(TanuAppBudgetSummaryTest, BadgeNoBudgetAndWarnings)
{
    // Only 24% is spent, so the badge must come from the flags. With both set, exceeded outranks
    // nearLimit.
    auto b = budget(50, 12);
    b.nearLimit = true;
    EXPECT_EQ(TanuAppBudgetSummary::make("TanuPDF", b, {}, TanuLanguage::en).badgeText, "Near Cap");
    b.exceeded = true;
    auto both = TanuAppBudgetSummary::make("TanuPDF", b, {}, TanuLanguage::tr);
    EXPECT_EQ(both.badgeText, "Limit Doldu");
    EXPECT_EQ(both.badgeTone, T::danger);
    EXPECT_EQ(both.title, "TanuPDF Harcaması");

    std::vector<TanuBudgetWarning> warnings = {{"daily", "Critical", std::nullopt, "Daily cap reached"},
                                               {"balance", "", "TanuPDF", "Low balance"}};
    auto none = TanuAppBudgetSummary::make("TanuPDF", std::nullopt, warnings, TanuLanguage::en);
    EXPECT_FALSE(none.badgeText);
    EXPECT_TRUE(none.periods.empty());
    EXPECT_EQ(none.noBudgetText, "No spending cap configured for TanuPDF yet.");
    ASSERT_EQ(none.warnings.size(), 2u);
    // The severity is written "Critical", so its case must not matter; an empty severity gives the
    // plain warning tone.
    EXPECT_TRUE(none.warnings[0].critical);
    EXPECT_EQ(none.warnings[0].tone, T::danger);
    EXPECT_EQ(none.warnings[1].tone, T::warning);
    // The id joins the four fields with "|", and the empty severity keeps its place between two
    // bars.
    EXPECT_EQ(none.warnings[1].id, "balance||TanuPDF|Low balance");
    EXPECT_EQ(TanuAppBudgetSummary::make("TanuPDF", std::nullopt, {}, TanuLanguage::tr).noBudgetText,
              "TanuPDF için henüz harcama limiti tanımlanmadı.");
}
