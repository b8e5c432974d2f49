#pragma once

#include <string>

namespace tanu::kit {

// What an accepted feedback upload returns.
struct TanuFeedbackReceipt {
    std::string referenceCode;
    int attachmentsCount = 0;
    std::string message;

    friend bool operator==(const TanuFeedbackReceipt&, const TanuFeedbackReceipt&) = default;
};

} // namespace tanu::kit
