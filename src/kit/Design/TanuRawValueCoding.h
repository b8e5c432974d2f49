#pragma once

#include "platform/json/Json.h"

#include <string>
#include <string_view>

namespace tanu::kit {

// The coded form of a value with a raw value: its raw value as a JSON string.
// Decoding accepts only the exact raw values and throws platform::JsonError
// (a corrupted value) for anything else.
template <class T, class FromRawValue>
T decodeRawValue(const platform::Json& json, FromRawValue fromRawValue, std::string_view typeName)
{
    if (json.isString())
        if (auto value = fromRawValue(json.asString()))
            return *value;
    throw platform::JsonError("not a " + std::string(typeName) + " raw value: " + json.dump());
}

} // namespace tanu::kit
