#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tanu::platform {

class ImageSurface;

// An 8-bit grey copy of a raster, the form the recognizer and the image
// analyses work on. Row-major, top row first, no padding.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }

    // Luma (Rec. 601 weights) of every pixel; pixels with alpha are composited over white first.
    static GreyImage from(const ImageSurface& image);

    // A copy of exactly `newWidth` × `newHeight` pixels: reduced sides average
    // the input pixels each output pixel covers, enlarged sides repeat them.
    GreyImage resampled(int newWidth, int newHeight) const;
};

} // namespace tanu::platform
