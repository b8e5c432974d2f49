#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Strict reading of the gateway's snake-case JSON. A missing key and a JSON
// null are the same; a present value of the wrong type fails the whole answer
// with platform::JsonError. Integers also accept whole numbers written with a
// fraction (12.0) inside the signed 64-bit range; flags accept only true and
// false (0 and 1 are refused); doubles accept any number.
namespace tanu::kit::wire {

// The value as an object; `what` names the record in the error.
const platform::Json& object(const platform::Json& value, std::string_view what);

// The member, or nullptr when absent or null.
const platform::Json* present(const platform::Json& object, std::string_view key);

std::optional<std::string> optionalString(const platform::Json& object, std::string_view key);
std::string requiredString(const platform::Json& object, std::string_view key);
std::optional<double> optionalDouble(const platform::Json& object, std::string_view key);
double requiredDouble(const platform::Json& object, std::string_view key);
std::optional<std::int64_t> optionalInt(const platform::Json& object, std::string_view key);
std::int64_t requiredInt(const platform::Json& object, std::string_view key);
std::optional<bool> optionalFlag(const platform::Json& object, std::string_view key);
std::vector<std::string> requiredStringList(const platform::Json& object, std::string_view key);

// Decodes each element of a list member with `decode`; none when missing.
template <typename Decode>
auto optionalList(const platform::Json& object, std::string_view key, Decode decode)
    -> std::optional<std::vector<decltype(decode(std::declval<const platform::Json&>()))>>;
template <typename Decode>
auto requiredList(const platform::Json& object, std::string_view key, Decode decode)
    -> std::vector<decltype(decode(std::declval<const platform::Json&>()))>;

[[noreturn]] void fail(std::string_view key, std::string_view problem);

// Writing back: optional fields are left out when absent.
template <typename T> void putOptional(platform::Json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        object.set(key, platform::Json(*value));
}

template <typename Decode>
auto requiredList(const platform::Json& object, std::string_view key, Decode decode)
    -> std::vector<decltype(decode(std::declval<const platform::Json&>()))>
{
    auto list = optionalList(object, key, decode);
    if (!list)
        fail(key, "is missing");
    return std::move(*list);
}

template <typename Decode>
auto optionalList(const platform::Json& object, std::string_view key, Decode decode)
    -> std::optional<std::vector<decltype(decode(std::declval<const platform::Json&>()))>>
{
    const auto* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        fail(key, "is not a list");
    std::vector<decltype(decode(std::declval<const platform::Json&>()))> out;
    out.reserve(value->size());
    for (const auto& element : value->asArray())
        out.push_back(decode(element));
    return out;
}

} // namespace tanu::kit::wire
