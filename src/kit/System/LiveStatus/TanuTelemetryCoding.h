#pragma once

// Strict JSON coding shared by the suite's live-status records and tiles:
// dates in the internet date-time form in UTC with whole seconds, integers
// that must fit their field, no repair of a wrong type. A record whose JSON
// breaks a rule does not decode (TanuTelemetryDecodeError).

#include "platform/json/JsonDecoder.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

using TanuDate = std::chrono::system_clock::time_point;

class TanuTelemetryDecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace telemetry {

// "2026-03-01T08:15:00Z"; fractions of a second are dropped.
std::string encodeDate(TanuDate date);
// The same form; an offset ("+03:00") is accepted, a fraction is not.
std::optional<TanuDate> decodeDate(std::string_view text);

// Reads one record with decode(const platform::JsonObjectDecoder&) under the
// telemetry rules (an integer is written without a fraction); the decoder's
// fault becomes TanuTelemetryDecodeError naming the member.
inline constexpr platform::JsonDecodeRules rules{.integersWithFraction = false};
template <class Decode> auto decode(const platform::Json& json, Decode decode)
{
    try {
        return decode(platform::JsonObjectDecoder(json, rules));
    } catch (const platform::JsonDecodeError& error) {
        throw TanuTelemetryDecodeError(error.what());
    }
}

// A required date member (see decodeDate).
TanuDate date(const platform::JsonObjectDecoder& object, std::string_view key);
// A required number that fits a 32-bit float.
float float32(const platform::JsonObjectDecoder& object, std::string_view key);

platform::Json integer(std::int64_t value);
platform::Json textsJson(const std::vector<std::string>& values);
platform::Json int32sJson(const std::vector<std::int32_t>& values);

// a + b without overflow: the sum stops at the 64-bit limits.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

// Whether a process with this id exists (kill with signal 0 succeeds or is
// refused for another user's process). No signal is sent.
bool isPIDAlive(std::int32_t pid);
// |timestamp − now| ≤ maxAgeSeconds (false for a limit that is not a number),
// then senderPID > 0, then the writer exists.
bool isFresh(TanuDate timestamp, std::int32_t senderPID, TanuDate now, double maxAgeSeconds);

} // namespace telemetry
} // namespace tanu::kit
