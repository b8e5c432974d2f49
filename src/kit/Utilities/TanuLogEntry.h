#pragma once

#include "kit/Utilities/TanuLogLevel.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace tanu::kit {

// One record of the application log, as stored on one line of its file.
struct TanuLogEntry {
    std::string id;        // upper-case UUID
    std::string timestamp; // internet date-time in UTC with milliseconds
    TanuLogLevel level = TanuLogLevel::info;
    std::string category;
    std::string message; // already redacted
    std::string version;
    std::string build;

    friend bool operator==(const TanuLogEntry&, const TanuLogEntry&) = default;

    // An object with the seven field names as keys, every value a string.
    platform::Json toJson() const;
    // Nothing unless all seven keys are present as strings and the level is known.
    static std::optional<TanuLogEntry> fromJson(const platform::Json& json);
};

} // namespace tanu::kit
