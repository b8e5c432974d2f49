#pragma once

#include "kit/Design/TanuGlowColorRole.h"
#include "platform/graphics/Geometry.h"

namespace tanu::kit {

// One soft radial glow of the window background, in unit canvas coordinates
// (x 0 left to 1 right, y 0 top to 1 bottom).
struct TanuRegionalGlowLobe {
    TanuGlowColorRole role = TanuGlowColorRole::primaryBloom;
    platform::Point center;
    // Half-width and half-height as fractions of the canvas width and height.
    double radiusX = 0;
    double radiusY = 0;
    // Opacity at the centre before the background's intensity is applied.
    double peakOpacity = 0;
    // Whether the intensity multiplies the peak (and the lobe takes the larger drift).
    bool scalesWithIntensity = false;

    friend bool operator==(const TanuRegionalGlowLobe&, const TanuRegionalGlowLobe&) = default;
};

} // namespace tanu::kit
