/*
 * Feeds account JSON to the profile parser and checks which health status the credits rules reach,
 * and how the current app's budget and shown name are chosen. A table drives the rules: each row
 * is parsed, its budget is looked up for app "A", and both are handed to creditsHealthStatus.
 */
#include "kit/Cloud/Account/TanuCreditsHealthStatus.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::platform::Json;
using S = TanuCreditsHealthStatus;

namespace {
std::optional<TanuCreditAccountProfile> profile(const char* json)
{
    return TanuCreditAccountProfile::fromJson(Json::parse(json));
}
} // namespace

TEST(TanuCreditsHealthStatusTest, RulesInOrder)
{
    struct Case {
        const char* profile;
        S expected;
    };
    // Severity matches in mixed case, and an "info" warning still lowers the status. Spending 8 of
    // 10 gives 0.8, which already warns, while a limit of 0 yields no ratio. A stated daily_ratio
    // of 0.5 goes before the 1.0 that 1 of 1 would give.
    const Case cases[] = {
        {R"({"available_micros":5000000})", S::healthy},
        {R"({"available_micros":0,"current_app_budget":{"app":"A"}})", S::critical},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","exceeded":true}})", S::critical},
        {R"({"available_micros":5,"budget_warnings":[{"kind":"k","severity":"CrItIcAl","message":"m"}]})", S::critical},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","daily_limit_credits":10,"spent_today_credits":8}})",
         S::warning},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","daily_limit_credits":0,"spent_today_credits":8}})",
         S::healthy},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","monthly_ratio":0.85}})", S::warning},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","daily_ratio":0.5,"daily_limit_credits":1,
             "spent_today_credits":1}})",
         S::healthy},
        {R"({"available_micros":5,"current_app_budget":{"app":"A","near_limit":true}})", S::warning},
        {R"({"available_micros":5,"low_balance":true})", S::warning},
        {R"({"available_micros":5,"budget_warnings":[{"kind":"k","severity":"info","message":"m"}]})", S::warning},
    };
    for (const auto& c : cases) {
        auto p = profile(c.profile);
        EXPECT_EQ(creditsHealthStatus(true, p, currentAppBudgetOf(p, "A")), c.expected) << c.profile;
    }
    // Being signed out outweighs a present profile, and a missing profile counts as disconnected
    // too.
    EXPECT_EQ(creditsHealthStatus(false, profile("{}"), std::nullopt), S::disconnected);
    EXPECT_EQ(creditsHealthStatus(true, std::nullopt, std::nullopt), S::disconnected);
    // JSON has no NaN, so the ratio is set after parsing. It must not count as near the limit.
    auto nan = profile(R"({"available_micros":5,"current_app_budget":{"app":"A"}})");
    nan->currentAppBudget->dailyRatio = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(creditsHealthStatus(true, nan, nan->currentAppBudget), S::healthy);
}

TEST(TanuCreditsHealthStatusTest, CurrentAppBudgetAndName)
{
    // The lookup ignores case, yet the shown name keeps the caller's spelling.
    auto listed = profile(R"({"app_budgets":[{"app":"Other"},{"app":"tanupdf","daily_limit_credits":3}]})");
    ASSERT_TRUE(currentAppBudgetOf(listed, "TanuPDF"));
    EXPECT_EQ(currentAppBudgetOf(listed, "TanuPDF")->dailyLimitCredits, 3);
    EXPECT_EQ(currentAppNameOf(listed, "TanuPDF"), "TanuPDF");
    auto current = profile(R"({"current_app_budget":{"app":"Tanu PDF"},"app_budgets":[{"app":"TanuPDF"}]})");
    EXPECT_EQ(currentAppBudgetOf(current, "TanuPDF")->app, "Tanu PDF");
    EXPECT_EQ(currentAppNameOf(current, "TanuPDF"), "Tanu PDF");
    // An empty app name falls back to the caller's.
    EXPECT_EQ(currentAppNameOf(profile(R"({"current_app_budget":{"app":""}})"), "TanuPDF"), "TanuPDF");
    EXPECT_FALSE(currentAppBudgetOf(std::nullopt, "TanuPDF"));
}
