/*
 * Reads typed members out of parsed JSON and turns every mismatch into a JsonError that names the
 * key. The optional readers share one path: present() folds an absent key and a null into nullptr,
 * then the type is checked, then the value is taken. Each required reader calls its optional twin
 * and adds only the "is missing" failure, so a wrong type is reported as such and not as missing.
 */
#include "kit/Cloud/TanuWireDecoding.h"

#include <cmath>

namespace tanu::kit::wire {

using platform::Json;
using platform::JsonError;

// Doesn't return, which is why the readers can use the value straight after a failed check.
void fail(std::string_view key, std::string_view problem)
{
    throw JsonError("The data couldn't be read: \"" + std::string(key) + "\" " + std::string(problem) + ".");
}

const Json& object(const Json& value, std::string_view what)
{
    // Hands back the same reference it was given, so the result lives only as long as the caller's
    // value.
    if (!value.isObject())
        throw JsonError("The data couldn't be read: " + std::string(what) + " is not an object.");
    return value;
}

const Json* present(const Json& object, std::string_view key)
{
    const auto* value = object.find(key);
    return value && !value->isNull() ? value : nullptr;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key)
{
    const auto* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        fail(key, "is not text");
    return value->asString();
}

std::string requiredString(const Json& object, std::string_view key)
{
    auto value = optionalString(object, key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

std::optional<double> optionalDouble(const Json& object, std::string_view key)
{
    const auto* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isNumber())
        fail(key, "is not a number");
    return value->asDouble();
}

double requiredDouble(const Json& object, std::string_view key)
{
    auto value = optionalDouble(object, key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key)
{
    const auto* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isNumber())
        fail(key, "is not an integer");
    // The error from asInt() is replaced by one that carries the key, so 1.5 is reported against
    // its member.
    try {
        return value->asInt();
    } catch (const JsonError&) {
        fail(key, "is not a whole number in the 64-bit range");
    }
}

std::int64_t requiredInt(const Json& object, std::string_view key)
{
    auto value = optionalInt(object, key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

std::optional<bool> optionalFlag(const Json& object, std::string_view key)
{
    const auto* value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        fail(key, "is not true or false");
    return value->asBool();
}

std::vector<std::string> requiredStringList(const Json& object, std::string_view key)
{
    // The lambda captures `key` because an element has no name of its own; one bad element fails
    // the whole list.
    return requiredList(object, key, [&](const Json& element) {
        if (!element.isString())
            fail(key, "holds an element that is not text");
        return element.asString();
    });
}

} // namespace tanu::kit::wire
