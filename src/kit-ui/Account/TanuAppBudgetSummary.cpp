/*
 * Turns budget figures and warnings into finished texts and colour roles, so the view has nothing
 * left to compute. With a budget, make() fills a badge if one is due and two periods; without one
 * it sets a single sentence instead. Each period derives its percentage and tone from the same
 * ratio, and warnings are added in either case.
 */
#include "TanuAppBudgetSummary.h"

#include "TanuCreditsUIFormatter.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <cmath>
#include <fmt/format.h>

namespace tanu::kit::ui {

const char* toneName(TanuBudgetTone tone)
{
    switch (tone) {
    case TanuBudgetTone::success:
        return "success";
    case TanuBudgetTone::warning:
        return "warning";
    case TanuBudgetTone::danger:
        return "danger";
    }
    return "success";
}

std::int64_t TanuAppBudgetSummary::percentage(double ratio)
{
    // Must come before the cast, since converting not-a-number to an integer is undefined.
    if (std::isnan(ratio))
        return 999;
    const double percent = std::round(ratio * 100);
    // Also catches infinity before the cast.
    if (percent >= 999)
        return 999;
    // Far below zero only by a broken answer; kept inside the integer range.
    if (percent < -1e15)
        return static_cast<std::int64_t>(-1e15);
    return static_cast<std::int64_t>(percent);
}

// Judges the unrounded ratio, so figure and colour can differ at the edge: 0.996 is shown as 100%
// but is still a warning.
TanuBudgetTone TanuAppBudgetSummary::tone(double ratio)
{
    if (ratio >= 1)
        return TanuBudgetTone::danger;
    if (ratio >= 0.8)
        return TanuBudgetTone::warning;
    return TanuBudgetTone::success;
}

TanuAppBudgetSummary TanuAppBudgetSummary::make(const std::string& appName,
                                                const std::optional<TanuAppBudgetStatus>& budget,
                                                const std::vector<TanuBudgetWarning>& warnings, TanuLanguage language)
{
    auto t = [&](const std::string& en, const std::string& tr) { return tanuText(en, tr, language); };
    const auto unit = TanuCreditsUIFormatter::unitSuffix(language);
    auto credits = [&](double v) { return TanuCreditsUIFormatter::formatCredits(v, language); };

    TanuAppBudgetSummary s;
    s.title = t(appName + " Spending", appName + " Harcaması");
    if (budget) {
        // Exceeded is tested first, so it wins when both flags are set. With neither set,
        // badgeText stays empty.
        if (budget->exceeded) {
            s.badgeText = t("Cap Reached", "Limit Doldu");
            s.badgeTone = TanuBudgetTone::danger;
        } else if (budget->nearLimit) {
            s.badgeText = t("Near Cap", "Limite Yakın");
            s.badgeTone = TanuBudgetTone::warning;
        }
        auto period = [&](std::string title, std::optional<double> limit, double spent, std::optional<double> ratio) {
            Period p;
            p.title = std::move(title);
            // A missing or zero limit counts as no cap, which also keeps the division below from
            // dividing by zero.
            p.hasCap = limit && *limit > 0;
            // A ratio supplied with the budget takes precedence over the computed one. Without it,
            // 12 spent of 50 gives 0.24, hence 24% and success.
            p.ratio = ratio ? *ratio : (p.hasCap ? spent / *limit : 0);
            p.percentage = percentage(p.ratio);
            p.tone = tone(p.ratio);
            p.valueText = p.hasCap
                              ? fmt::format("{} / {} {} ({}%)", credits(spent), credits(*limit), unit, p.percentage)
                              : fmt::format("{} {} · {}", credits(spent), unit, t("No cap", "Limitsiz"));
            return p;
        };
        s.periods.push_back(
            period(t("Today", "Bugün"), budget->dailyLimitCredits, budget->spentTodayCredits, budget->dailyRatio));
        s.periods.push_back(period(t("This Month", "Bu Ay"), budget->monthlyLimitCredits, budget->spentMonthCredits,
                                   budget->monthlyRatio));
    } else {
        s.noBudgetText = t("No spending cap configured for " + appName + " yet.",
                           appName + " için henüz harcama limiti tanımlanmadı.");
    }
    for (const auto& w : warnings) {
        Warning line;
        line.id = w.id();
        line.message = w.message;
        line.critical = w.isCritical();
        line.tone = line.critical ? TanuBudgetTone::danger : TanuBudgetTone::warning;
        s.warnings.push_back(std::move(line));
    }
    return s;
}

} // namespace tanu::kit::ui
