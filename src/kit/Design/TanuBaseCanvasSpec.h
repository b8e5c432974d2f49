#pragma once

#include "platform/graphics/Geometry.h"

namespace tanu::kit {

// The axial base gradient of an atmosphere, in unit canvas coordinates.
struct TanuBaseCanvasSpec {
    platform::Point startPoint;
    platform::Point endPoint;
    // The first (leading) or last (trailing) stop is the shadow colour instead of the abyss colour.
    bool usesShadowLeading = false;
    bool usesShadowTrailing = false;

    friend bool operator==(const TanuBaseCanvasSpec&, const TanuBaseCanvasSpec&) = default;
};

} // namespace tanu::kit
