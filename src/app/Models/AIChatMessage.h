#pragma once

#include "platform/crypto/Uuid.h"

#include <chrono>
#include <string>

namespace tanu::studio {

// One message of a tab's assistant conversation.
struct AIChatMessage {
    enum class Role { user, assistant, error };
    platform::Uuid id;
    Role role = Role::user;
    std::string text;
    std::chrono::system_clock::time_point timestamp;
    bool isCSVHint = false;
    friend bool operator==(const AIChatMessage&, const AIChatMessage&) = default;
};

} // namespace tanu::studio
