#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <signal.h>

namespace tanu::kit::telemetry {

namespace {

using platform::Json;

bool digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size()) {
        return false;
    }
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

int number(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string encodeDate(TanuDate date)
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day ymd(days);
    const std::chrono::hh_mm_ss time(seconds - days);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<TanuDate> decodeDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS followed by Z or ±HH:MM.
    if (text.size() < 20 || !digits(text, 0, 4) || text[4] != '-' || !digits(text, 5, 2) || text[7] != '-' ||
        !digits(text, 8, 2) || (text[10] != 'T' && text[10] != 't') || !digits(text, 11, 2) || text[13] != ':' ||
        !digits(text, 14, 2) || text[16] != ':' || !digits(text, 17, 2)) {
        return std::nullopt;
    }
    int offsetMinutes = 0;
    const std::string_view zone = text.substr(19);
    if (zone == "Z" || zone == "z") {
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digits(zone, 1, 2) && zone[3] == ':' &&
               digits(zone, 4, 2)) {
        offsetMinutes = (number(zone, 1, 2) * 60 + number(zone, 4, 2)) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd(std::chrono::year(number(text, 0, 4)),
                                          std::chrono::month(static_cast<unsigned>(number(text, 5, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(text, 8, 2))));
    const int hours = number(text, 11, 2), minutes = number(text, 14, 2), seconds = number(text, 17, 2);
    if (!ymd.ok() || hours > 23 || minutes > 59 || seconds > 60) {
        return std::nullopt;
    }
    const auto time = std::chrono::sys_days(ymd) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
                      std::chrono::seconds(seconds) - std::chrono::minutes(offsetMinutes);
    return TanuDate(time);
}

TanuDate date(const platform::JsonObjectDecoder& object, std::string_view key)
{
    const auto parsed = decodeDate(object.string(key));
    if (!parsed) {
        throw platform::JsonObjectDecoder::invalidValue(object.pathOf(key),
                                                        "not an internet date-time with whole seconds");
    }
    return *parsed;
}

float float32(const platform::JsonObjectDecoder& object, std::string_view key)
{
    const double value = object.real(key);
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw platform::JsonObjectDecoder::invalidValue(object.pathOf(key), "does not fit a 32-bit float");
    }
    return static_cast<float>(value);
}

Json integer(std::int64_t value)
{
    return Json(static_cast<long long>(value));
}

Json textsJson(const std::vector<std::string>& values)
{
    Json::Array array;
    for (const auto& value : values) {
        array.emplace_back(value);
    }
    return Json(std::move(array));
}

Json int32sJson(const std::vector<std::int32_t>& values)
{
    Json::Array array;
    for (const auto value : values) {
        array.emplace_back(value);
    }
    return Json(std::move(array));
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

bool isPIDAlive(std::int32_t pid)
{
    if (pid <= 0) {
        return false;
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool isFresh(TanuDate timestamp, std::int32_t senderPID, TanuDate now, double maxAgeSeconds)
{
    const double age = std::abs(std::chrono::duration<double>(timestamp - now).count());
    if (std::isnan(maxAgeSeconds) || std::isnan(age) || !(age <= maxAgeSeconds)) {
        return false;
    }
    return senderPID > 0 && isPIDAlive(senderPID);
}

} // namespace tanu::kit::telemetry
