/*
 * Checks how gateway JSON becomes account data and how further values are derived from it. JSON
 * text is parsed first and then handed to a fromJson decoder, so the tests see both the decoded
 * fields and what the decoder refuses. The account profile fills gaps with defaults but rejects a
 * wrong type anywhere in the answer, while the model list and the device sign-in start are refused
 * over a missing key. Later tests change decoded objects in memory and check ratios, warning
 * identity and balance updates. The tests share no state.
 */
#include "kit/Cloud/Account/TanuCreditAccountProfile.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Account/TanuDeviceSignInStart.h"
#include "kit/Cloud/Account/TanuGatewayAIModelsResponse.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::platform::JsonError;

namespace {
// The text must be valid JSON, so that a throw in these tests comes from decoding the profile and
// not from parsing.
TanuCreditAccountProfile profile(const char* json)
{
    return TanuCreditAccountProfile::fromJson(Json::parse(json));
}
} // namespace

TEST(TanuCreditAccountProfileTest, EmptyObjectGivesDefaults)
{
    auto p = profile("{}");
    EXPECT_FALSE(p.userId || p.email || p.name);
    EXPECT_EQ(p.balanceMicros, 0);
    EXPECT_EQ(p.creditUnitMicros, 1000);
    EXPECT_FALSE(p.lowBalance);
    EXPECT_EQ(p.portalUrl, TanuCreditsAccountManager::defaultPortalURL);
    EXPECT_FALSE(p.appBudgets || p.currentAppBudget || p.budgetWarnings);
    // null means missing, and an empty portal stays empty.
    EXPECT_EQ(profile(R"({"portal_url":null,"email":null})").portalUrl, TanuCreditsAccountManager::defaultPortalURL);
    EXPECT_EQ(profile(R"({"portal_url":""})").portalUrl, "");
}

TEST(TanuCreditAccountProfileTest, AmountsAndUnit)
{
    // Without balance_micros the balance is the sum of held and available, 5 + 7 = 12. A balance
    // the gateway sends wins over that sum, even when the two disagree, as 3 does here.
    EXPECT_EQ(profile(R"({"held_micros":5,"available_micros":7})").balanceMicros, 12);
    EXPECT_EQ(profile(R"({"held_micros":5,"available_micros":7,"balance_micros":3})").balanceMicros, 3);
    // No usable unit from the gateway means the default, not one micro per credit.
    auto p = profile(R"({"available_micros":2500,"held_micros":500,"credit_unit_micros":0})");
    EXPECT_EQ(p.creditUnitMicros, 1000);
    // Credits are micros divided by the unit: 2500 / 1000 = 2.5. Had the unit of 0 been kept, this
    // would divide by zero.
    EXPECT_DOUBLE_EQ(p.creditsAvailable(), 2.5);
    EXPECT_EQ(profile(R"({"credit_unit_micros":-4})").creditUnitMicros, 1000);
    // One is the smallest unit that is taken as sent; zero and below fall back to 1000.
    EXPECT_EQ(profile(R"({"credit_unit_micros":1})").creditUnitMicros, 1);
    auto q = profile(R"({"available_micros":2500000,"held_micros":500,"credit_unit_micros":1000})");
    EXPECT_DOUBLE_EQ(q.creditsAvailable(), 2500);
    EXPECT_DOUBLE_EQ(q.creditsHeld(), 0.5);
    // Dollars do not depend on the credit unit: 2500000 micros / 1000000 = 2.5.
    EXPECT_DOUBLE_EQ(q.availableUSD(), 2.5);
    // A whole number written with a fraction is an integer.
    EXPECT_EQ(profile(R"({"available_micros":12.0})").availableMicros, 12);
}

TEST(TanuCreditAccountProfileTest, StrictDecodingFailsTheWholeAnswer)
{
    // Each entry is well-formed JSON that breaks a decoding rule: a wrong type, a fraction or a
    // number too large for an integer field, or a list item or budget lacking a required key. The
    // last entry has two valid amounts, but their derived balance would be one above the 64-bit
    // maximum, so it is refused instead of wrapping round.
    const char* refused[] = {
        R"([])",
        R"({"available_micros":"7"})",
        R"({"available_micros":12.5})",
        R"({"available_micros":1e30})",
        R"({"low_balance":1})",
        R"({"low_balance":"true"})",
        R"({"email":5})",
        R"({"app_budgets":{}})",
        R"({"current_app_budget":{"daily_limit_credits":10}})",
        R"({"app_budgets":[{"app":"A"},{"app":7}]})",
        R"({"budget_warnings":[{"kind":"k","severity":"s"}]})",
        R"({"held_micros":9223372036854775807,"available_micros":1})",
    };
    for (const char* json : refused)
        EXPECT_THROW(profile(json), JsonError) << json;

    // The text the account views show names the member, inside lists too.
    try {
        // The first item is valid, so the index in the message must be 1, counted from zero.
        profile(R"({"app_budgets":[{"app":"A"},{"app":7}]})");
        FAIL();
    } catch (const JsonError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The data couldn't be read: wrong type at app_budgets[1].app: expected a string.");
    }
}

TEST(TanuCreditAccountProfileTest, BudgetStatusDerivedValues)
{
    auto only = TanuAppBudgetStatus::fromJson(Json::parse(R"({"app":"TanuPDF"})"));
    EXPECT_FALSE(only.hasAnyLimit());
    EXPECT_FALSE(only.effectiveDailyRatio() || only.effectiveMonthlyRatio());
    EXPECT_FALSE(only.nearLimit || only.exceeded);
    // The daily ratio is spent over limit, 5 / 10 = 0.5. A monthly limit of 0 is no limit, so it
    // gives no ratio rather than a division by zero.
    auto daily = TanuAppBudgetStatus::fromJson(
        Json::parse(R"({"app":"TanuPDF","daily_limit_credits":10,"spent_today_credits":5,"monthly_limit_credits":0})"));
    EXPECT_TRUE(daily.hasAnyLimit());
    EXPECT_DOUBLE_EQ(*daily.effectiveDailyRatio(), 0.5);
    EXPECT_FALSE(daily.effectiveMonthlyRatio());
    // A ratio that is set wins over the computed 0.5, and 0 counts as set. The round trip below
    // therefore also needs the zero to be written out, not dropped as missing.
    daily.dailyRatio = 0;
    EXPECT_DOUBLE_EQ(*daily.effectiveDailyRatio(), 0);
    EXPECT_EQ(TanuAppBudgetStatus::fromJson(daily.toJson()), daily);
}

TEST(TanuCreditAccountProfileTest, WarningIdentityAndSeverity)
{
    // Severity is compared without regard to case, but id() keeps the spelling it was given. The
    // missing app leaves an empty place between two bars, so the parts of the id keep their
    // positions.
    auto w = TanuBudgetWarning::fromJson(Json::parse(R"({"kind":"daily","severity":"CRITICAL","message":"m"})"));
    EXPECT_TRUE(w.isCritical());
    EXPECT_EQ(w.id(), "daily|CRITICAL||m");
    w.severity = "warning";
    w.app = "TanuPDF";
    EXPECT_FALSE(w.isCritical());
    EXPECT_EQ(w.id(), "daily|warning|TanuPDF|m");
}

TEST(TanuCreditAccountProfileTest, UpdatingBalance)
{
    // The balance starts out flagged low although 5000000000 micros are 5000000 credits. That
    // makes it visible whether an update recomputes the flag or leaves it alone.
    auto base = profile(R"({"held_micros":100,"available_micros":5000000000,"low_balance":true})");
    struct Case {
        std::optional<double> usd, credits;
        std::int64_t available;
        bool low;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Dollars are multiplied by 1000000 and rounded, so 0.0000005 gives 0.5 and then 1 micro.
    // Credits are multiplied by the unit, 2.5 * 1000 = 2500, and count only when the dollar value
    // is absent or not finite. Negative amounts stop at 0 and 1e300 stops at the integer maximum.
    // The low flag flips at 2000 credits: 1.999 dollars are 1999 credits and low, 2.0 dollars are
    // exactly 2000 and not low.
    const Case cases[] = {
        {1.25, std::nullopt, 1'250'000, true},
        {0.0000005, std::nullopt, 1, true},
        {-3, std::nullopt, 0, true},
        {std::nullopt, 2.5, 2'500, true},
        {nan, 2.5, 2'500, true},
        {1.999, 7, 1'999'000, true},
        {2.0, std::nullopt, 2'000'000, false},
        {1e300, std::nullopt, std::numeric_limits<std::int64_t>::max(), false},
    };
    for (const auto& c : cases) {
        auto p = base.updatingBalance(c.usd, c.credits);
        EXPECT_EQ(p.availableMicros, c.available);
        EXPECT_EQ(p.lowBalance, c.low);
        EXPECT_EQ(p.heldMicros, 100);
        // Held micros stay at 100 and the balance is rebuilt from both amounts. At the maximum,
        // adding 100 would overflow, so the balance stays at the maximum too.
        if (c.available < std::numeric_limits<std::int64_t>::max())
            EXPECT_EQ(p.balanceMicros, c.available + 100);
        else
            EXPECT_EQ(p.balanceMicros, std::numeric_limits<std::int64_t>::max());
    }
    // With no usable number nothing is recomputed, so even the low flag keeps the value the
    // gateway sent.
    EXPECT_EQ(base.updatingBalance(std::nullopt, std::nullopt), base);
    EXPECT_EQ(base.updatingBalance(nan, std::numeric_limits<double>::infinity()), base);
    // An own threshold replaces the default 2000 credits.
    base.lowBalanceThresholdCredits = 10;
    // Half a dollar is 500 credits: below the default of 2000, but above the threshold of 10 set
    // here.
    EXPECT_FALSE(base.updatingBalance(0.5, std::nullopt).lowBalance);
}

TEST(TanuCreditAccountProfileTest, ModelListAndDeviceStartRequireEveryKey)
{
    const char* provider = R"({"id":"openai","name":"OpenAI","description":"d","status":"active",
                               "price_multiplier":1.2,"hold_usd":0.05,"models":["gpt-4o"]})";
    auto list = TanuGatewayAIModelsResponse::fromJson(
        Json::parse(std::string(R"({"credit_unit_micros":-5,"aliases":["fast"],"providers":[)") + provider + "]}"));
    // Unlike the profile, the model list keeps a unit of zero or below as it was sent.
    EXPECT_EQ(list.creditUnitMicros, -5);
    ASSERT_EQ(list.providers.size(), 1u);
    EXPECT_EQ(list.providers[0].models, std::vector<std::string>{"gpt-4o"});
    EXPECT_EQ(TanuGatewayAIModelsResponse::fromJson(list.toJson()), list);
    // This provider lacks hold_usd, and one incomplete provider fails the whole list. The next
    // answer lacks aliases, which is required even though an empty list is accepted.
    EXPECT_THROW(TanuGatewayAIModelsResponse::fromJson(Json::parse(
                     R"({"credit_unit_micros":1000,"aliases":[],"providers":[{"id":"a","name":"A","description":"",
                         "status":"s","price_multiplier":1,"models":[]}]})")),
                 JsonError);
    EXPECT_THROW(TanuGatewayAIModelsResponse::fromJson(Json::parse(R"({"credit_unit_micros":1000,"providers":[]})")),
                 JsonError);

    auto start = Json::parse(R"({"device_code":"dc","user_code":"AB-12","verification_uri":"https://x/d",
                                 "verification_uri_complete":"https://x/d?c=AB-12","expires_in":600,"interval":5})");
    EXPECT_EQ(TanuDeviceSignInStart::fromJson(start).interval, 5);
    // The same object decoded a moment ago, so the removed key is the one reason for the throw.
    start.erase("verification_uri_complete");
    EXPECT_THROW(TanuDeviceSignInStart::fromJson(start), JsonError);
}
