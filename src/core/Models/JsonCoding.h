#pragma once

#include "platform/graphics/Geometry.h"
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

// The platform's rectangle coding: [[x, y], [width, height]].
inline platform::Json rectToJson(const platform::Rect& r)
{
    return platform::Json::Array{platform::Json::Array{r.x, r.y}, platform::Json::Array{r.width, r.height}};
}

inline platform::Rect rectFromJson(const platform::Json& json)
{
    const auto& parts = json.asArray();
    if (parts.size() != 2 || parts[0].asArray().size() != 2 || parts[1].asArray().size() != 2)
        throw platform::JsonError("a rectangle is [[x, y], [width, height]]");
    return {parts[0].asArray()[0].asDouble(), parts[0].asArray()[1].asDouble(), parts[1].asArray()[0].asDouble(),
            parts[1].asArray()[1].asDouble()};
}

} // namespace tanu::core::coding
