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
// Reads exactly that form (no fractions, no offsets), any year from 0000 to
// 9999; nothing otherwise.
std::optional<std::chrono::sys_seconds> parseInternetDateTimeSeconds(std::string_view text);
// The same as a clock time, which reaches only the years 1678 to 2261:
// nothing for a date outside them.
std::optional<std::chrono::system_clock::time_point> parseInternetDateTime(std::string_view text);

} // namespace tanu::platform
