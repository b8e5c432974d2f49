/*
 * Grades an account's credit standing and picks the budget and name that belong to the running
 * program. The grading is a chain of early returns from worst to best, so a critical cause wins
 * over a warning that also holds. The functions share no state and do not call one another: the
 * grading takes the budget as an argument, and currentAppBudgetOf can supply it.
 */
#include "kit/Cloud/Account/TanuCreditsHealthStatus.h"

#include "platform/unicode/Unicode.h"

namespace tanu::kit {

namespace {
// A ratio that is not a number never reaches the mark.
bool atLeastFourFifths(const std::optional<double>& ratio)
{
    return ratio && *ratio >= 0.8;
}
} // namespace

TanuCreditsHealthStatus creditsHealthStatus(bool isSignedIn, const std::optional<TanuCreditAccountProfile>& profile,
                                            const std::optional<TanuAppBudgetStatus>& budget)
{
    using S = TanuCreditsHealthStatus;
    if (!isSignedIn || !profile)
        return S::disconnected;
    // Zero and a negative balance are treated alike.
    if (profile->availableMicros < 1)
        return S::critical;
    if (budget && budget->exceeded)
        return S::critical;
    const auto& warnings = profile->budgetWarnings;
    if (warnings)
        for (const auto& w : *warnings)
            if (w.isCritical())
                return S::critical;
    // The use ratios and the near-limit flag come with a budget. Without one, the low-balance flag
    // alone is asked.
    if (budget) {
        if (atLeastFourFifths(budget->effectiveDailyRatio()) || budget->nearLimit || profile->lowBalance ||
            atLeastFourFifths(budget->effectiveMonthlyRatio()))
            return S::warning;
    } else if (profile->lowBalance) {
        return S::warning;
    }
    // Critical warnings have returned above, so whatever is left in the list is a lesser one.
    if (warnings && !warnings->empty())
        return S::warning;
    return S::healthy;
}

std::optional<TanuAppBudgetStatus> currentAppBudgetOf(const std::optional<TanuCreditAccountProfile>& profile,
                                                      const std::string& programName)
{
    if (!profile)
        return std::nullopt;
    // Taken as sent, without comparing its app to programName.
    if (profile->currentAppBudget)
        return profile->currentAppBudget;
    if (profile->appBudgets)
        for (const auto& b : *profile->appBudgets)
            if (platform::unicode::equalsCaseInsensitive(b.app, programName))
                return b;
    return std::nullopt;
}

std::string currentAppNameOf(const std::optional<TanuCreditAccountProfile>& profile, const std::string& programName)
{
    if (profile && profile->currentAppBudget && !profile->currentAppBudget->app.empty())
        return profile->currentAppBudget->app;
    return programName;
}

} // namespace tanu::kit
