#pragma once

#include <optional>

namespace tanu::kit {

// The account's live balance as the credits gateway returns it with an answer.
struct TanuAIBillingBalance {
    std::optional<double> availableUSD;
    std::optional<double> creditsAvailable;

    bool empty() const { return !availableUSD && !creditsAvailable; }
    // Each value present in `newer` replaces the kept one.
    void merge(const TanuAIBillingBalance& newer)
    {
        if (newer.availableUSD)
            availableUSD = newer.availableUSD;
        if (newer.creditsAvailable)
            creditsAvailable = newer.creditsAvailable;
    }
    friend bool operator==(const TanuAIBillingBalance&, const TanuAIBillingBalance&) = default;
};

} // namespace tanu::kit
