#pragma once

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <random>

namespace tanu::test {

// A textured scene of random grey rectangles and ellipses, drawn with its
// origin moved by (dx, dy) pixels (y down), so that two calls with different
// offsets give the same content shifted by a known amount. The layout is
// made for a `layoutWidth` × `layoutHeight` picture (the image's size unless
// given), so smaller images show a crop of the same scene.
inline platform::ImageSurface makeScene(int width, int height, double dx, double dy, unsigned seed = 7,
                                        int layoutWidth = 0, int layoutHeight = 0)
{
    const double lw = layoutWidth > 0 ? layoutWidth : width;
    const double lh = layoutHeight > 0 ? layoutHeight : height;
    platform::ImageSurface image(width, height, platform::ImageSurface::Format::rgb24);
    image.fill({1, 1, 1, 1});
    platform::GraphicsContext context(image);
    context.translate(dx, dy);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 60; ++i) {
        double grey = unit(random);
        context.setFillColor({grey, grey * 0.8, 1 - grey, 1});
        platform::Rect r{unit(random) * lw * 1.2 - lw * 0.1, unit(random) * lh * 1.2 - lh * 0.1,
                         8 + unit(random) * lw / 5, 8 + unit(random) * lh / 5};
        if (i % 2)
            context.fillRect(r);
        else
            context.fillEllipse(r);
    }
    context.flush();
    return image;
}

} // namespace tanu::test
