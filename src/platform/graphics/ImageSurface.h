#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace tanu::platform {

// An in-memory raster that a GraphicsContext draws into.
//   argb32: 8-bit premultiplied ARGB with alpha (emblems, overlays);
//   rgb24:  8-bit RGB, no alpha (page renders).
// Pixel (0, 0) is the top-left pixel.
class ImageSurface {
  public:
    enum class Format { argb32, rgb24 };

    // Largest side cairo can address.
    static constexpr int maxSide = 32767;
    // The raster budget of decoded images and page renders (about 400 MB of
    // pixels): anything larger is refused before memory is allocated.
    static constexpr long long maxPixels = 100'000'000;

    // Throws GraphicsError for sides < 1 or > maxSide, or when memory runs out.
    ImageSurface(int width, int height, Format format);
    // Draws into pixels the caller owns and keeps alive: 32-bit rows of the
    // format (premultiplied for argb32), native-endian, `stride` bytes
    // apart. Throws GraphicsError for a size out of range or a stride too
    // small.
    ImageSurface(unsigned char* pixels, int width, int height, int stride, Format format = Format::argb32);
    ~ImageSurface();
    ImageSurface(ImageSurface&& other) noexcept;
    ImageSurface& operator=(ImageSurface&& other) noexcept;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int stride() const;

    // Raw rows (cairo layout: native-endian 32-bit words, premultiplied for argb32).
    // Call flush() before reading after drawing, markDirty() after writing.
    unsigned char* data();
    const unsigned char* data() const;
    void flush();
    void markDirty();

    // Fills every pixel with one colour (replacing what is there).
    void fill(Rgba color);

    // The pixel at (x, y), un-premultiplied, components 0–255.
    struct Pixel {
        uint8_t r, g, b, a;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };
    Pixel pixel(int x, int y) const;

    // PNG bytes of the surface (cairo's writer; for speed-critical output use the image codecs).
    std::vector<unsigned char> pngData() const;
    // Writes the PNG atomically; throws FileError.
    void writePng(const std::filesystem::path& path) const;

  private:
    friend struct GraphicsInternals;
    class Members; // the library's surface (private/GraphicsInternals.h)
    std::unique_ptr<Members> m_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::argb32;
};

} // namespace tanu::platform
