#pragma once

#include "platform/graphics/ImageSurface.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace tanu::platform {

// A decoded raster image (the first image of a PNG or JPEG file).
//
// Images with transparency decode to ARGB32, the others to RGB24. An image
// made from JPEG bytes keeps those bytes: drawn into a PDF context, the file
// gets the JPEG data as it is (a DCT stream), not a new encoding.
class Image {
public:
    // PNG (any bit depth, palette, grey, alpha; 16-bit is reduced to 8) or
    // JPEG (grey, RGB, CMYK/YCCK). Throws ImageError for anything else.
    static Image decode(const std::vector<uint8_t>& bytes);
    static Image decodeFile(const std::filesystem::path& path);
    // Throws ImageError when the bytes are not a JPEG file.
    static Image fromJpeg(std::vector<uint8_t> jpegBytes);
    // The same without decoding the pixels, for drawing into a PDF context
    // only (which takes the JPEG data as it is): elsewhere it shows black.
    // Throws ImageError for bytes that are not a JPEG file of a usable size.
    static Image fromJpegForPdf(std::vector<uint8_t> jpegBytes);

    int width() const { return surface_->width(); }
    int height() const { return surface_->height(); }
    bool hasAlpha() const { return surface_->format() == ImageSurface::Format::argb32; }
    bool isJpegBacked() const { return !jpeg_->empty(); }
    const ImageSurface& surface() const { return *surface_; }
    const std::vector<uint8_t>& jpegBytes() const { return *jpeg_; }

private:
    static Image withJpegData(std::shared_ptr<ImageSurface> surface, std::vector<uint8_t> jpegBytes);
    Image(std::shared_ptr<ImageSurface> surface, std::shared_ptr<std::vector<uint8_t>> jpeg);
    std::shared_ptr<ImageSurface> surface_;
    std::shared_ptr<std::vector<uint8_t>> jpeg_;
};

} // namespace tanu::platform
