#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/json/Json.h"

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// A window frame as the task planner publishes it: a negative or
// not-a-number size becomes 0 when constructed; decoding keeps the file's values.
struct TanuScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    TanuScreenRect(double x, double y, double width, double height);
    explicit TanuScreenRect(const platform::Rect& rect) : TanuScreenRect(rect.x, rect.y, rect.width, rect.height) {}

    friend bool operator==(const TanuScreenRect&, const TanuScreenRect&) = default;

    // The rectangle unchanged.
    platform::Rect rect() const { return {x, y, width, height}; }

    platform::Json toJson() const;
    // All four keys required. Throws TanuTelemetryDecodeError.
    static TanuScreenRect fromJson(const platform::Json& json);
    static TanuScreenRect decode(const platform::JsonObjectDecoder& object);

  private:
    TanuScreenRect() = default;
};

} // namespace tanu::kit
