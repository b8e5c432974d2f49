#include "platform/time/InternetDateTime.h"

#include <cstdint>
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

std::string internetDateTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    std::time_t whole = system_clock::to_time_t(floor<std::chrono::seconds>(time));
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::optional<std::chrono::sys_seconds> parseInternetDateTimeSeconds(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ssZ
    if (text.size() != 20)
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t digits) -> int {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    std::time_t whole = timegm(&utc);
    // timegm normalises impossible dates (February 30): refuse those.
    std::tm check{};
    gmtime_r(&whole, &check);
    if (check.tm_mday != day || check.tm_mon != month - 1)
        return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(whole));
}

std::optional<std::chrono::system_clock::time_point> parseInternetDateTime(std::string_view text)
{
    auto seconds = parseInternetDateTimeSeconds(text);
    if (!seconds)
        return std::nullopt;
    using Limit = std::chrono::duration<std::int64_t, std::ratio<1>>;
    constexpr auto limit = std::chrono::duration_cast<Limit>(std::chrono::system_clock::duration::max());
    const auto count = seconds->time_since_epoch().count();
    if (count >= limit.count() || count <= -limit.count())
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(*seconds);
}

} // namespace tanu::platform
