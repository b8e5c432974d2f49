/*
 * Holds a rectangle and converts it to and from a JSON object of four numbers; the constructor
 * adjusts only width and height, and fromJson assigns the decoded numbers directly.
 */
#include "kit/System/TanuScreenRect.h"

#include "kit/System/TanuTelemetryCoding.h"

#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {
double nonNegative(double value)
{
    // NaN needs its own test because NaN < 0 is false; -5 and NaN give 0, 12.5 stays.
    return std::isnan(value) || value < 0 ? 0.0 : value;
}
} // namespace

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
    namespace t = telemetry;
    const Json& o = t::object(json);
    TanuScreenRect rect;
    rect.x = t::number(o, "x");
    rect.y = t::number(o, "y");
    rect.width = t::number(o, "width");
    rect.height = t::number(o, "height");
    return rect;
}

} // namespace tanu::kit
