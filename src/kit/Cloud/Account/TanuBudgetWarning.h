#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// One warning the gateway attaches to the profile.
struct TanuBudgetWarning {
    std::string kind;
    std::string severity;
    std::optional<std::string> app;
    std::string message;

    // kind|severity|app|message (an absent app is empty).
    std::string id() const;
    // The severity is "critical" in any letter case.
    bool isCritical() const;

    // Strict reading: "kind", "severity" and "message" are required.
    static TanuBudgetWarning fromJson(const platform::Json& json);
    static TanuBudgetWarning decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuBudgetWarning&, const TanuBudgetWarning&) = default;
};

} // namespace tanu::kit
