/*
 * Converts an app's credit budget between JSON and its object, and answers how much of the daily
 * and monthly limits is used. Both ratio methods share effectiveRatio(), which prefers a ratio
 * found in the data and otherwise computes one from the spent amount and the limit.
 */
#include "kit/Cloud/TanuAppBudgetStatus.h"

#include "kit/Cloud/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

namespace {
std::optional<double> effectiveRatio(const std::optional<double>& ratio, double spent,
                                     const std::optional<double>& limit)
{
    // A given ratio wins even when the amounts would yield another.
    if (ratio)
        return ratio;
    // 30 spent of 120 gives 0.25, and 150 of 100 gives 1.5, as nothing is capped. A missing, zero
    // or negative limit gives no ratio, which also avoids a division by zero.
    if (limit && *limit > 0)
        return spent / *limit;
    return std::nullopt;
}
} // namespace

std::optional<double> TanuAppBudgetStatus::effectiveDailyRatio() const
{
    return effectiveRatio(dailyRatio, spentTodayCredits, dailyLimitCredits);
}

std::optional<double> TanuAppBudgetStatus::effectiveMonthlyRatio() const
{
    return effectiveRatio(monthlyRatio, spentMonthCredits, monthlyLimitCredits);
}

bool TanuAppBudgetStatus::hasAnyLimit() const
{
    // A limit of 0 counts as no limit, as in effectiveRatio().
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

TanuAppBudgetStatus TanuAppBudgetStatus::fromJson(const Json& json)
{
    const auto& o = wire::object(json, "the app budget");
    TanuAppBudgetStatus b;
    b.app = wire::requiredString(o, "app");
    b.dailyLimitCredits = wire::optionalDouble(o, "daily_limit_credits");
    b.monthlyLimitCredits = wire::optionalDouble(o, "monthly_limit_credits");
    // Missing amounts become 0 and missing flags false, while missing ratios stay unset so that
    // effectiveRatio() can tell "not given" from 0.
    b.spentTodayCredits = wire::optionalDouble(o, "spent_today_credits").value_or(0);
    b.spentMonthCredits = wire::optionalDouble(o, "spent_month_credits").value_or(0);
    b.dailyRatio = wire::optionalDouble(o, "daily_ratio");
    b.monthlyRatio = wire::optionalDouble(o, "monthly_ratio");
    b.nearLimit = wire::optionalFlag(o, "near_limit").value_or(false);
    b.exceeded = wire::optionalFlag(o, "exceeded").value_or(false);
    b.lowBalanceThresholdCredits = wire::optionalDouble(o, "low_balance_threshold_credits");
    return b;
}

Json TanuAppBudgetStatus::toJson() const
{
    Json o = Json::object();
    o.set("app", app);
    wire::putOptional(o, "daily_limit_credits", dailyLimitCredits);
    wire::putOptional(o, "monthly_limit_credits", monthlyLimitCredits);
    o.set("spent_today_credits", spentTodayCredits);
    o.set("spent_month_credits", spentMonthCredits);
    // The stored ratios are written, not the effective ones, so a computed ratio is not passed on
    // as a given one.
    wire::putOptional(o, "daily_ratio", dailyRatio);
    wire::putOptional(o, "monthly_ratio", monthlyRatio);
    o.set("near_limit", nearLimit);
    o.set("exceeded", exceeded);
    wire::putOptional(o, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    return o;
}

} // namespace tanu::kit
