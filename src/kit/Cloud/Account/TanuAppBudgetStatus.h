#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// One application's spending caps and spending, in credits.
struct TanuAppBudgetStatus {
    std::string app;
    std::optional<double> dailyLimitCredits;
    std::optional<double> monthlyLimitCredits;
    double spentTodayCredits = 0;
    double spentMonthCredits = 0;
    std::optional<double> dailyRatio;
    std::optional<double> monthlyRatio;
    bool nearLimit = false;
    bool exceeded = false;
    std::optional<double> lowBalanceThresholdCredits;

    const std::string& id() const { return app; }

    // The gateway's ratio when given (0 included); else spent ÷ cap for a cap above 0.
    std::optional<double> effectiveDailyRatio() const;
    std::optional<double> effectiveMonthlyRatio() const;
    // A daily or monthly cap above 0.
    bool hasAnyLimit() const;

    // Strict reading (see TanuWireDecoding.h): "app" is required.
    static TanuAppBudgetStatus fromJson(const platform::Json& json);
    static TanuAppBudgetStatus decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuAppBudgetStatus&, const TanuAppBudgetStatus&) = default;
};

} // namespace tanu::kit
