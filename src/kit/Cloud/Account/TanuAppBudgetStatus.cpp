/*
 * Converts one budget record between JSON and the struct, and works out how much of a cap is
 * spent. fromJson() runs decode() on a whole JSON value; decode() can also serve as the reader of
 * nested records. decode() and toJson() share their member names, so a change to one needs the
 * same change in the other. A computed ratio is not stored, so toJson() writes just the ratios the
 * gateway gave.
 */
#include "kit/Cloud/Account/TanuAppBudgetStatus.h"

#include "kit/Cloud/Account/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

namespace {
// An absent, zero or negative cap gives no ratio, which also avoids dividing by zero. Spending 30
// of 120 gives 0.25; 150 of 120 gives 1.25, as the result is not limited to 1.
std::optional<double> effectiveRatio(const std::optional<double>& ratio, double spent,
                                     const std::optional<double>& limit)
{
    if (ratio)
        return ratio;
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
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

TanuAppBudgetStatus TanuAppBudgetStatus::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuAppBudgetStatus TanuAppBudgetStatus::decode(const platform::JsonObjectDecoder& o)
{
    TanuAppBudgetStatus b;
    b.app = o.string("app");
    b.dailyLimitCredits = o.optionalReal("daily_limit_credits");
    b.monthlyLimitCredits = o.optionalReal("monthly_limit_credits");
    // Missing spending reads as 0, while a missing cap stays missing.
    b.spentTodayCredits = o.optionalReal("spent_today_credits").value_or(0);
    b.spentMonthCredits = o.optionalReal("spent_month_credits").value_or(0);
    b.dailyRatio = o.optionalReal("daily_ratio");
    b.monthlyRatio = o.optionalReal("monthly_ratio");
    // Both flags are taken as sent and are not derived from the ratios.
    b.nearLimit = o.optionalBoolean("near_limit").value_or(false);
    b.exceeded = o.optionalBoolean("exceeded").value_or(false);
    b.lowBalanceThresholdCredits = o.optionalReal("low_balance_threshold_credits");
    return b;
}

Json TanuAppBudgetStatus::toJson() const
{
    Json o = Json::object();
    o.set("app", app);
    platform::setOptional(o, "daily_limit_credits", dailyLimitCredits);
    platform::setOptional(o, "monthly_limit_credits", monthlyLimitCredits);
    // Written even when the source lacked it, so a record read and written again can gain members.
    o.set("spent_today_credits", spentTodayCredits);
    o.set("spent_month_credits", spentMonthCredits);
    platform::setOptional(o, "daily_ratio", dailyRatio);
    platform::setOptional(o, "monthly_ratio", monthlyRatio);
    o.set("near_limit", nearLimit);
    o.set("exceeded", exceeded);
    platform::setOptional(o, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    return o;
}

} // namespace tanu::kit
