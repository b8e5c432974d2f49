#pragma once

#include "platform/graphics/ImageSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tanu::platform {

// Encodes a raster handed over in bands of rows, top to bottom, so that only
// one band of its pixels need exist at a time (a page drawn band by band).
// JPEG goes through libjpeg's scanline interface, PNG through libpng's rows;
// the bytes are the same as the whole raster encoded at once
// (ImageEncoder::encodeJpeg and encodePng are this with a single band).
class ImageBandEncoder {
  public:
    enum class Format { png, jpeg };

    // A `width` × `height` raster whose bands come in `bandFormat`: for PNG,
    // rgb24 bands give RGB and argb32 bands RGBA; JPEG drops alpha
    // (premultiplied colour composited over white) and takes the quality
    // clamp of ImageEncoder::clampJpegQuality. Throws ImageError.
    ImageBandEncoder(Format format, int width, int height, ImageSurface::Format bandFormat, double jpegQuality);
    ~ImageBandEncoder();
    ImageBandEncoder(const ImageBandEncoder&) = delete;
    ImageBandEncoder& operator=(const ImageBandEncoder&) = delete;

    // The next `rows` rows are the top rows of `band`, which is at least as
    // wide as the raster and of the band format. Throws ImageError for rows
    // past the raster's height, a band of the wrong size or format, or a
    // failure of the codec.
    void addRows(const ImageSurface& band, int rows);

    // Every row added: the encoded bytes. Throws ImageError when rows are
    // missing or the codec fails.
    std::vector<uint8_t> finish();

  private:
    struct Codec;
    std::unique_ptr<Codec> codec_;
};

} // namespace tanu::platform
