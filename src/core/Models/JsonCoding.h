#pragma once

#include "platform/json/Json.h"

#include <string>
#include <string_view>

// Reading helpers for the coded forms of the models: a missing key or a value
// of the wrong type fails with JsonError naming the key.
namespace tanu::core::coding {

inline const platform::Json& required(const platform::Json& object, std::string_view key)
{
    if (!object.isObject()) throw platform::JsonError("expected an object");
    const platform::Json* value = object.find(key);
    if (!value || value->isNull()) throw platform::JsonError("missing key \"" + std::string(key) + "\"");
    return *value;
}

// The member, or nullptr when it is absent or null.
inline const platform::Json* optional(const platform::Json& object, std::string_view key)
{
    if (!object.isObject()) throw platform::JsonError("expected an object");
    const platform::Json* value = object.find(key);
    return value && !value->isNull() ? value : nullptr;
}

inline double requiredDouble(const platform::Json& object, std::string_view key)
{
    return required(object, key).asDouble();
}

inline const std::string& requiredString(const platform::Json& object, std::string_view key)
{
    return required(object, key).asString();
}

} // namespace tanu::core::coding
