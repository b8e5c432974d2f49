/*
 * Clamps points built from coordinates and codes single points and whole strokes as JSON. The
 * stroke functions work through toJson and fromJson of the point, so its coded form is defined in
 * one place.
 */
#include "core/Models/PDFNormalizedPoint.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

namespace {
// First limited to at most 1, then raised to at least 0 (NaN ends at 0).
double clampCoordinate(double v)
{
    // So 1.4 becomes 1, -0.2 becomes 0 and 0.5 stays.
    double limited = v < 1 ? v : 1.0;
    return limited >= 0 ? limited : 0.0;
}
} // namespace

PDFNormalizedPoint::PDFNormalizedPoint(double x_, double y_) : x(clampCoordinate(x_)), y(clampCoordinate(y_)) {}

platform::Json PDFNormalizedPoint::toJson() const
{
    return platform::Json::Object{{"x", x}, {"y", y}};
}

PDFNormalizedPoint PDFNormalizedPoint::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    // Assigned field by field because the two-argument constructor would clamp; a stored 1.3 stays
    // 1.3.
    PDFNormalizedPoint p;
    p.x = o.real("x");
    p.y = o.real("y");
    return p;
}

platform::Json PDFNormalizedPoint::strokesToJson(const std::vector<std::vector<PDFNormalizedPoint>>& strokes)
{
    // A stroke of two points gives one inner array with two objects; an empty stroke is kept as an
    // empty array, so the stroke count survives.
    platform::Json::Array out;
    out.reserve(strokes.size());
    for (const auto& stroke : strokes) {
        platform::Json::Array points;
        points.reserve(stroke.size());
        for (const auto& p : stroke)
            points.push_back(p.toJson());
        out.emplace_back(std::move(points));
    }
    return out;
}

std::vector<std::vector<PDFNormalizedPoint>> PDFNormalizedPoint::strokesFromJson(const platform::Json& json)
{
    std::vector<std::vector<PDFNormalizedPoint>> strokes;
    for (const auto& stroke : json.asArray()) {
        std::vector<PDFNormalizedPoint> points;
        for (const auto& p : stroke.asArray())
            points.push_back(fromJson(p));
        strokes.push_back(std::move(points));
    }
    return strokes;
}

} // namespace tanu::core
