/*
 * Reads the wallet profile from JSON, writes it back, and derives a changed copy when a newer
 * balance is known. Amounts are stored as whole micros in 64 bits; the helpers at the top bring
 * floating-point input into that range. decode() leaves a unit of at least 1 and a filled-in
 * balance, and reads nested budgets and warnings through their own decode(). updatingBalance()
 * leaves the object it is called on untouched.
 */
#include "kit/Cloud/Account/TanuCreditAccountProfile.h"

#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Account/TanuWireDecoding.h"

#include <cmath>
#include <limits>

namespace tanu::kit {

using platform::Json;

namespace {

constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

// Nearest whole number, halves away from zero, negatives raised to 0 and
// values past the range limited to it.
std::int64_t roundedMicros(double value)
{
    double r = std::round(value);
    // Written as a negated test so that a NaN, which compares false with everything, also ends as
    // 0.
    if (!(r > 0))
        return 0;
    // This is 2^63, one above int64Max, which a double cannot hold exactly. Casting a value this
    // large would be undefined behaviour.
    if (r >= 9.2233720368547758e18)
        return int64Max;
    return static_cast<std::int64_t>(r);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of the first tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return a > 0 ? int64Max : std::numeric_limits<std::int64_t>::min();
    return sum;
}

bool finite(const std::optional<double>& v)
{
    return v && std::isfinite(*v);
}

} // namespace

TanuCreditAccountProfile TanuCreditAccountProfile::updatingBalance(std::optional<double> usd,
                                                                   std::optional<double> credits) const
{
    // The repaired unit is used for the conversion, the threshold test and the copy, so a stored
    // unit below 1 cannot cause a division by zero.
    const std::int64_t u = unit();
    std::int64_t available = 0;
    // 1.25 dollars become 1,250,000 micros. Without dollars, 12.5 credits at 1000 micros each
    // become 12,500.
    if (finite(usd))
        available = roundedMicros(*usd * 1'000'000.0);
    else if (finite(credits))
        available = roundedMicros(*credits * static_cast<double>(u));
    else
        return *this;

    TanuCreditAccountProfile p = *this;
    p.availableMicros = available;
    // The held amount stays as it was, so the total is rebuilt to match the new available amount.
    p.balanceMicros = saturatingAdd(available, heldMicros);
    p.creditUnitMicros = u;
    // The threshold is in credits. With the default, 1,500,000 micros at 1000 per credit are 1500
    // credits, below 2000 and therefore low. Nothing available counts as low even with a threshold
    // of 0.
    const double threshold = lowBalanceThresholdCredits.value_or(2000);
    p.lowBalance = available == 0 || static_cast<double>(available) / static_cast<double>(u) < threshold;
    return p;
}

TanuCreditAccountProfile TanuCreditAccountProfile::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuCreditAccountProfile TanuCreditAccountProfile::decode(const platform::JsonObjectDecoder& o)
{
    TanuCreditAccountProfile p;
    p.userId = o.optionalString("user_id");
    p.email = o.optionalString("email");
    p.name = o.optionalString("name");
    // Kept optional for now, because the replacement for a missing balance needs the two amounts
    // read next.
    auto balance = o.optionalInteger("balance_micros");
    p.heldMicros = o.optionalInteger("held_micros").value_or(0);
    p.availableMicros = o.optionalInteger("available_micros").value_or(0);
    if (balance)
        p.balanceMicros = *balance;
    else if (__builtin_add_overflow(p.heldMicros, p.availableMicros, &p.balanceMicros))
        throw platform::JsonObjectDecoder::invalidValue("balance_micros",
                                                        "missing, and held plus available micros overflow");
    p.creditUnitMicros = o.optionalInteger("credit_unit_micros").value_or(1000);
    // A unit sent as 0 or negative ends like a missing one.
    if (p.creditUnitMicros < 1)
        p.creditUnitMicros = 1000;
    p.lowBalance = o.optionalBoolean("low_balance").value_or(false);
    p.portalUrl = o.optionalString("portal_url").value_or(TanuCreditsAccountManager::defaultPortalURL);
    p.lowBalanceThresholdCredits = o.optionalReal("low_balance_threshold_credits");
    p.appBudgets = o.optionalRecords("app_budgets", TanuAppBudgetStatus::decode);
    p.currentAppBudget = o.optionalRecord("current_app_budget", TanuAppBudgetStatus::decode);
    p.budgetWarnings = o.optionalRecords("budget_warnings", TanuBudgetWarning::decode);
    return p;
}

Json TanuCreditAccountProfile::toJson() const
{
    Json o = Json::object();
    platform::setOptional(o, "user_id", userId);
    platform::setOptional(o, "email", email);
    platform::setOptional(o, "name", name);
    o.set("balance_micros", balanceMicros);
    o.set("held_micros", heldMicros);
    o.set("available_micros", availableMicros);
    o.set("credit_unit_micros", creditUnitMicros);
    o.set("low_balance", lowBalance);
    o.set("portal_url", portalUrl);
    platform::setOptional(o, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    auto list = [](const auto& items) {
        Json a = Json::array();
        for (const auto& item : items)
            a.push_back(item.toJson());
        return a;
    };
    // An absent list is left out, while an empty one is written as an empty array, so the two stay
    // distinct.
    if (appBudgets)
        o.set("app_budgets", list(*appBudgets));
    if (currentAppBudget)
        o.set("current_app_budget", currentAppBudget->toJson());
    if (budgetWarnings)
        o.set("budget_warnings", list(*budgetWarnings));
    return o;
}

} // namespace tanu::kit
