#include "platform/time/InternetDateTime.h"

#include <ctime>
#include <fmt/format.h>

namespace tanu::platform {

std::string internetDateTimeWithMilliseconds(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // Whole seconds rounded down, so times before 1970 keep a non-negative fraction.
    auto seconds = floor<std::chrono::seconds>(time);
    auto millis = duration_cast<milliseconds>(time - seconds).count();
    std::time_t whole = system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

} // namespace tanu::platform
