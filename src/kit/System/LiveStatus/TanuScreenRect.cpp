/*
 * Builds a window rectangle with sizes of at least 0 and converts it to and from JSON.
 */
#include "kit/System/LiveStatus/TanuScreenRect.h"

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {
// NaN would pass a plain value < 0 test, so it is checked by itself.
double nonNegative(double value)
{
    return std::isnan(value) || value < 0 ? 0.0 : value;
}
} // namespace

// Only the sizes are corrected; x and y may be negative.
TanuScreenRect::TanuScreenRect(double x, double y, double width, double height)
    : x(x), y(y), width(nonNegative(width)), height(nonNegative(height))
{
}

Json TanuScreenRect::toJson() const
{
    return Json(Json::Object{{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

TanuScreenRect TanuScreenRect::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

TanuScreenRect TanuScreenRect::decode(const platform::JsonObjectDecoder& o)
{
    TanuScreenRect rect;
    rect.x = o.real("x");
    rect.y = o.real("y");
    rect.width = o.real("width");
    rect.height = o.real("height");
    return rect;
}

} // namespace tanu::kit
