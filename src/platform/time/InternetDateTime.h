#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::platform {

// The internet date-time form (RFC 3339) in UTC with millisecond fractions
// and the "Z" designator, such as 2025-01-31T14:05:09.123Z.
std::string internetDateTimeWithMilliseconds(std::chrono::system_clock::time_point time);

// The same form in whole seconds (rounded down), such as 2025-01-31T14:05:09Z.
std::string internetDateTime(std::chrono::system_clock::time_point time);
// Reads exactly that form (no fractions, no offsets); nothing otherwise.
std::optional<std::chrono::system_clock::time_point> parseInternetDateTime(std::string_view text);

} // namespace tanu::platform
