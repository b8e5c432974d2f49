#pragma once

#include "platform/graphics/ImageSurface.h"

#include <memory>

namespace tanu::kit {

// A rendered product emblem: a square ARGB bitmap shown at `pointSize` × `pointSize` points.
struct TanuEmblemImage {
    std::shared_ptr<const platform::ImageSurface> bitmap;
    double pointSize = 0;
    // Shown in the view's foreground colour, using only the alpha.
    bool isTemplate = false;
};

} // namespace tanu::kit
