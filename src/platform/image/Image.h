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
    // The size and colour components (1 grey, 3 colour, 4 CMYK) of JPEG
    // data, read from its header alone. Throws ImageError for bytes that are
    // not a JPEG file of a usable size.
    struct JpegHeader {
        int width = 0, height = 0, components = 0;
    };
    static JpegHeader jpegHeader(const std::vector<uint8_t>& jpegBytes);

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
