#pragma once

#include "platform/json/Json.h"

#include <vector>

namespace tanu::core {

// A position in normalized page coordinates: fractions 0...1 of the upright
// page, origin at the bottom left. The constructor clamps; decoding does not.
struct PDFNormalizedPoint {
    double x = 0;
    double y = 0;

    PDFNormalizedPoint() = default;
    PDFNormalizedPoint(double x, double y);

    // {"x", "y"}, both required numbers; other keys are ignored.
    platform::Json toJson() const;
    static PDFNormalizedPoint fromJson(const platform::Json& json);

    // A list of strokes as an array of arrays of point objects.
    static platform::Json strokesToJson(const std::vector<std::vector<PDFNormalizedPoint>>& strokes);
    static std::vector<std::vector<PDFNormalizedPoint>> strokesFromJson(const platform::Json& json);

    friend bool operator==(const PDFNormalizedPoint&, const PDFNormalizedPoint&) = default;
};

} // namespace tanu::core
