#pragma once

#include "kit/Cloud/Account/TanuAppBudgetStatus.h"
#include "kit/Cloud/Account/TanuBudgetWarning.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// The signed-in user's profile and shared credit wallet. Money is counted in
// micros (millionths of a US dollar); a credit is creditUnitMicros micros.
struct TanuCreditAccountProfile {
    std::optional<std::string> userId;
    std::optional<std::string> email;
    std::optional<std::string> name;
    std::int64_t balanceMicros = 0;
    std::int64_t heldMicros = 0;
    std::int64_t availableMicros = 0;
    std::int64_t creditUnitMicros = 1000;
    bool lowBalance = false;
    std::string portalUrl;
    std::optional<double> lowBalanceThresholdCredits;
    std::optional<std::vector<TanuAppBudgetStatus>> appBudgets;
    std::optional<TanuAppBudgetStatus> currentAppBudget;
    std::optional<std::vector<TanuBudgetWarning>> budgetWarnings;

    // The credit unit; one below 1 means the gateway gave none, and the
    // default of 1000 micros per credit applies (dividing by 1 would show
    // credits a thousand times too large).
    std::int64_t unit() const { return creditUnitMicros < 1 ? 1000 : creditUnitMicros; }
    double creditsAvailable() const { return static_cast<double>(availableMicros) / static_cast<double>(unit()); }
    double creditsHeld() const { return static_cast<double>(heldMicros) / static_cast<double>(unit()); }
    double availableUSD() const { return static_cast<double>(availableMicros) / 1'000'000.0; }

    // A copy with a new available amount from a balance reported with an AI
    // answer: dollars win over credits; not-finite amounts count as absent;
    // with neither the profile comes back unchanged. Amounts beyond the
    // signed 64-bit range are limited to it.
    TanuCreditAccountProfile updatingBalance(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable) const;

    // Strict reading of the answer of GET /v1/me. A missing "balance_micros"
    // is held + available (an answer whose sum overflows is refused); a
    // "credit_unit_micros" below 1 becomes 1000; a missing "portal_url" is the
    // built-in portal address.
    static TanuCreditAccountProfile fromJson(const platform::Json& json);
    static TanuCreditAccountProfile decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuCreditAccountProfile&, const TanuCreditAccountProfile&) = default;
};

} // namespace tanu::kit
