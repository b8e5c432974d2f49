/*
 * Converts a raster to 8-bit grey and rescales grey images, using integer arithmetic throughout.
 * from() reads the pixels of a surface after flushing it, and resampled() builds a new image by
 * averaging blocks of an existing one, which it leaves unchanged.
 */
#include "platform/ocr/GreyImage.h"

#include "GraphicsInternals.h"
#include "platform/graphics/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tanu::platform {

GreyImage GreyImage::from(const ImageSurface& image)
{
    GreyImage grey;
    grey.width = image.width();
    grey.height = image.height();
    grey.pixels.resize(static_cast<size_t>(grey.width) * static_cast<size_t>(grey.height));
    // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
    cairo_surface_flush(GraphicsInternals::native(image));
    const unsigned char* base = image.data();
    const int stride = image.stride();
    const bool hasAlpha = image.format() == ImageSurface::Format::argb32;
    for (int y = 0; y < grey.height; ++y) {
        const unsigned char* row = base + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* out = grey.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(grey.width);
        for (int x = 0; x < grey.width; ++x) {
            uint32_t word;
            std::memcpy(&word, row + 4 * x, 4);
            // Native-endian 0xAARRGGBB, premultiplied when there is alpha:
            // compositing over white adds (255 - alpha) to each component.
            uint32_t r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
            if (hasAlpha) {
                // Black with alpha 128 has components of 0 and a rest of 127, so it becomes grey
                // 127.
                uint32_t rest = 255 - ((word >> 24) & 0xFF);
                r += rest;
                g += rest;
                b += rest;
            }
            // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 +
            // 500) / 1000 = 76. The cap covers components larger than their alpha, which would
            // exceed 255 once the rest is added.
            out[x] = static_cast<uint8_t>(std::min<uint32_t>(255, (299 * r + 587 * g + 114 * b + 500) / 1000));
        }
    }
    return grey;
}

GreyImage GreyImage::resampled(int newWidth, int newHeight) const
{
    GreyImage out;
    out.width = std::max(1, newWidth);
    out.height = std::max(1, newHeight);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // An image without pixels gives a result of the requested size filled with zeros.
    if (pixels.empty())
        return out;
    // Box filter over the input rectangle [a, b) that each output pixel maps onto.
    auto span = [](int index, int outSize, int inSize) {
        // Reducing 10 to 4 gives [0,2), [2,5), [5,7) and [7,10), without gaps or overlap.
        // Enlarging 2 to 4 gives [0,1) twice and [1,2) twice; there the a + 1 keeps a span from
        // being empty. The product is formed in long long so that large sizes do not overflow.
        int a = static_cast<int>(static_cast<long long>(index) * inSize / outSize);
        int b = static_cast<int>(static_cast<long long>(index + 1) * inSize / outSize);
        return std::pair{a, std::max(a + 1, b)};
    };
    for (int oy = 0; oy < out.height; ++oy) {
        auto [ya, yb] = span(oy, out.height, height);
        for (int ox = 0; ox < out.width; ++ox) {
            auto [xa, xb] = span(ox, out.width, width);
            uint64_t sum = 0;
            for (int y = ya; y < yb; ++y)
                for (int x = xa; x < xb; ++x)
                    sum += at(x, y);
            // Each span holds at least one pixel, so the count is never zero; adding half of it
            // below rounds the average to nearest.
            uint64_t count = static_cast<uint64_t>(yb - ya) * static_cast<uint64_t>(xb - xa);
            out.pixels[static_cast<size_t>(oy) * static_cast<size_t>(out.width) + static_cast<size_t>(ox)] =
                static_cast<uint8_t>((sum + count / 2) / count);
        }
    }
    return out;
}

} // namespace tanu::platform
