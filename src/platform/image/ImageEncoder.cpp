/*
 * Encodes a whole raster by handing it to ImageBandEncoder as one band as tall as the raster.
 */
#include "platform/image/ImageEncoder.h"

#include "platform/image/ImageBandEncoder.h"

#include <cmath>

namespace tanu::platform::ImageEncoder {

namespace {

std::vector<uint8_t> encodeWhole(ImageBandEncoder::Format format, const ImageSurface& surface, double quality)
{
    ImageBandEncoder encoder(format, surface.width(), surface.height(), surface.format(), quality);
    encoder.addRows(surface, surface.height());
    return encoder.finish();
}

} // namespace

double clampJpegQuality(double quality)
{
    // Tested first because comparisons with NaN are false, so std::min and std::max as ordered
    // below would hand the NaN through.
    if (std::isnan(quality))
        return 1.0;
    return std::max(std::min(quality, 1.0), 0.05);
}

std::vector<uint8_t> encodePng(const ImageSurface& surface)
{
    return encodeWhole(ImageBandEncoder::Format::png, surface, 1.0);
}

std::vector<uint8_t> encodeJpeg(const ImageSurface& surface, double quality)
{
    return encodeWhole(ImageBandEncoder::Format::jpeg, surface, quality);
}

} // namespace tanu::platform::ImageEncoder
