#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/json/Json.h"

// The coded form the models share beyond plain members (read those with
// platform::JsonObjectDecoder).
namespace tanu::core::coding {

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
