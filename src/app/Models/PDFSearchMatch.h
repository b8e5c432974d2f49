#pragma once

#include "platform/graphics/Geometry.h"

#include <vector>

namespace tanu::studio {

// One match of a text search, independent of the PDF library: the page and
// the match's rectangles in upright page space (points, origin at the bottom
// left of the upright crop box, y up) — the space the canvas lays pages out in.
struct PDFSearchMatch {
    int pageIndex = 0;
    std::vector<platform::Rect> rects;
    friend bool operator==(const PDFSearchMatch&, const PDFSearchMatch&) = default;
};

} // namespace tanu::studio
