#pragma once

#include <chrono>
#include <string>

namespace tanu::platform {

// The internet date-time form (RFC 3339) in UTC with millisecond fractions
// and the "Z" designator, such as 2025-01-31T14:05:09.123Z.
std::string internetDateTimeWithMilliseconds(std::chrono::system_clock::time_point time);

} // namespace tanu::platform
