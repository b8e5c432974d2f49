#pragma once

#include "platform/graphics/ImageSurface.h"

#include <cstdint>
#include <vector>

namespace tanu::platform {

// PNG and JPEG encoding of whole rasters (libpng, libjpeg; ImageBandEncoder
// encodes a raster given band by band to the same bytes).
namespace ImageEncoder {

// The quality clamp: min(quality, 1), then at least 0.05; not a number counts as 1.
double clampJpegQuality(double quality);

// Lossless PNG (fast deflate level); RGB24 rasters are written without alpha.
// Throws ImageError.
std::vector<uint8_t> encodePng(const ImageSurface& surface);

// Baseline JPEG at the clamped quality (0.05–1 maps to 5–100), 4:2:0.
// Alpha is dropped (composited over nothing). Throws ImageError.
std::vector<uint8_t> encodeJpeg(const ImageSurface& surface, double quality);

} // namespace ImageEncoder

} // namespace tanu::platform
