/*
 * Converts a hotkey descriptor to a two-number JSON object and back, with the same range check on
 * both numbers when reading.
 */
#include "kit/System/Hotkeys/TanuHotkeyDescriptor.h"

#include "platform/json/JsonDecoder.h"

#include <limits>

namespace tanu::kit {

using platform::Json;

namespace {

std::uint32_t unsigned32(const platform::JsonObjectDecoder& object, std::string_view key)
{
    const std::int64_t number = object.integer(key);
    // The check comes before the cast, which would wrap: 4294967295 is accepted, while 4294967296
    // would otherwise become 0, the code of A, and -1 would become 4294967295.
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        throw platform::JsonObjectDecoder::invalidValue(object.pathOf(key), "not an unsigned 32-bit number");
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
    const platform::JsonObjectDecoder object(json);
    return {unsigned32(object, "keyCode"), unsigned32(object, "carbonModifiers")};
}

} // namespace tanu::kit
