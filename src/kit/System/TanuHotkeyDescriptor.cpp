/*
 * Converts a hotkey descriptor to and from a JSON object with two numeric members; reading sends
 * both through one helper, so they obey the same unsigned 32-bit rule.
 */
#include "kit/System/TanuHotkeyDescriptor.h"

#include <limits>

namespace tanu::kit {

using platform::Json;
using platform::JsonError;

namespace {

std::uint32_t unsigned32(const Json& json, std::string_view key)
{
    const Json* value = json.isObject() ? json.find(key) : nullptr;
    if (value == nullptr || !value->isNumber()) {
        throw JsonError("\"" + std::string(key) + "\" is missing or not a number");
    }
    // Held in 64 bits so that -1 or 4294967296 arrives unchanged and is refused below; narrowing
    // first would wrap them to 4294967295 and 0.
    const std::int64_t number = value->asInt(); // throws for a fraction
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        throw JsonError("\"" + std::string(key) + "\" is not an unsigned 32-bit number");
    }
    return static_cast<std::uint32_t>(number);
}

} // namespace

Json TanuHotkeyDescriptor::toJson() const
{
    return Json(Json::Object{{"keyCode", Json(static_cast<long long>(keyCode))},
                             {"carbonModifiers", Json(static_cast<long long>(carbonModifiers))}});
}

TanuHotkeyDescriptor TanuHotkeyDescriptor::fromJson(const Json& json)
{
    return {unsigned32(json, "keyCode"), unsigned32(json, "carbonModifiers")};
}

} // namespace tanu::kit
