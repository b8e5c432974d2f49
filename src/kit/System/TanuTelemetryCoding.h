#pragma once

// Strict JSON coding shared by the suite's live-status records and tiles:
// dates in the internet date-time form in UTC with whole seconds, integers
// that must fit their field, no repair of a wrong type. A record whose JSON
// breaks a rule does not decode (TanuTelemetryDecodeError).

#include "platform/json/Json.h"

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

// Required members of an object; each throws TanuTelemetryDecodeError when
// the key is missing or the value has another type or range.
TanuDate date(const platform::Json& object, std::string_view key);
bool boolean(const platform::Json& object, std::string_view key);
std::int64_t int64(const platform::Json& object, std::string_view key);
std::int32_t int32(const platform::Json& object, std::string_view key);
double number(const platform::Json& object, std::string_view key);
std::string text(const platform::Json& object, std::string_view key);
std::vector<std::string> texts(const platform::Json& object, std::string_view key);
std::vector<std::int32_t> int32s(const platform::Json& object, std::string_view key);
// Optional members: missing or null give none; another type throws.
std::optional<double> optionalNumber(const platform::Json& object, std::string_view key);
std::optional<std::int64_t> optionalInt64(const platform::Json& object, std::string_view key);
std::optional<std::string> optionalText(const platform::Json& object, std::string_view key);
// A number that fits a 32-bit float.
float float32(const platform::Json& object, std::string_view key);
// Present and not null.
const platform::Json* optionalMember(const platform::Json& object, std::string_view key);
// The top level must be an object.
const platform::Json& object(const platform::Json& json);

platform::Json integer(std::int64_t value);
// Sets the member only when the value is present (never as null).
void setIfPresent(platform::Json& object, std::string_view key, const std::optional<double>& value);
void setIfPresent(platform::Json& object, std::string_view key, const std::optional<std::int64_t>& value);
void setIfPresent(platform::Json& object, std::string_view key, const std::optional<std::string>& value);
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
