/*
 * Wraps a cairo image surface: both constructors check the size, create the surface in m_ and turn
 * a cairo error status into a GraphicsError. Cairo may hold drawing back, so pixel() and pngData()
 * flush before they read, while callers of data() have to pair it with flush() and markDirty()
 * themselves. PNG output is encoded in memory first and only then written to a file.
 */
#include "platform/graphics/ImageSurface.h"

#include "GraphicsInternals.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/io/FileIO.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tanu::platform {

namespace {
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

ImageSurface::ImageSurface(int width, int height, Format format) : width_(width), height_(height), format_(format)
{
    if (width < 1 || height < 1 || width > maxSide || height > maxSide)
        throw GraphicsError("image size " + std::to_string(width) + "×" + std::to_string(height) + " is out of range");
    m_ = std::make_unique<Members>(
        cairo_image_surface_create(format == Format::argb32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
    // When creation fails, cairo returns an error surface and not null, so the status is what
    // tells.
    if (cairo_surface_status(m_->surface) != CAIRO_STATUS_SUCCESS)
        throw GraphicsError("could not allocate a " + std::to_string(width) + "×" + std::to_string(height) + " image");
}

ImageSurface::ImageSurface(unsigned char* pixels, int width, int height, int stride, Format format)
    : width_(width), height_(height), format_(format)
{
    const cairo_format_t cairoFormat = format == Format::argb32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // Tested left to right, so cairo computes the stride only for a width in range. A row of 10
    // pixels needs at least 40 bytes.
    if (width < 1 || height < 1 || width > maxSide || height > maxSide || !pixels ||
        stride < cairo_format_stride_for_width(cairoFormat, width))
        throw GraphicsError("image size " + std::to_string(width) + "×" + std::to_string(height) + " is out of range");
    m_ = std::make_unique<Members>(cairo_image_surface_create_for_data(pixels, cairoFormat, width, height, stride));
    // Also catches a stride that is long enough but not a multiple of 4, such as 42 for 10 pixels,
    // which cairo refuses.
    if (cairo_surface_status(m_->surface) != CAIRO_STATUS_SUCCESS)
        throw GraphicsError("could not draw into the given pixels");
}

// Defaulted here, where Members is complete. A moved-from surface has a null m_, so it may only be
// destroyed or assigned to.
ImageSurface::~ImageSurface() = default;
ImageSurface::ImageSurface(ImageSurface&& other) noexcept = default;
ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept = default;

int ImageSurface::stride() const
{
    return cairo_image_surface_get_stride(m_->surface);
}
unsigned char* ImageSurface::data()
{
    return cairo_image_surface_get_data(m_->surface);
}
const unsigned char* ImageSurface::data() const
{
    return cairo_image_surface_get_data(m_->surface);
}
void ImageSurface::flush()
{
    cairo_surface_flush(m_->surface);
}
void ImageSurface::markDirty()
{
    cairo_surface_mark_dirty(m_->surface);
}

void ImageSurface::fill(Rgba color)
{
    cairo_t* cr = cairo_create(m_->surface);
    // Replaces the pixels instead of blending, so a transparent colour clears an argb32 surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_->surface);
}

ImageSurface::Pixel ImageSurface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    cairo_surface_flush(m_->surface);
    uint32_t word;
    // The offset is computed in size_t because at the largest sides it passes 4 billion, beyond
    // int.
    std::memcpy(&word, data() + static_cast<size_t>(y) * stride() + static_cast<size_t>(x) * 4, 4);
    // The top byte of an rgb24 word is unused, so it must not be read as alpha.
    uint8_t a = format_ == Format::argb32 ? static_cast<uint8_t>(word >> 24) : 255;
    auto channel = [&](int shift) -> uint8_t {
        unsigned v = (word >> shift) & 0xff;
        if (a == 0)
            return 0;
        if (a == 255)
            return static_cast<uint8_t>(v);
        // Rounded division: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap
        // handles a channel larger than its alpha, which raw writes can leave.
        return static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a));
    };
    return {channel(16), channel(8), channel(0), a};
}

std::vector<unsigned char> ImageSurface::pngData() const
{
    std::vector<unsigned char> out;
    cairo_surface_flush(m_->surface);
    if (cairo_surface_write_to_png_stream(m_->surface, appendToVector, &out) != CAIRO_STATUS_SUCCESS)
        throw GraphicsError("could not encode the image as PNG");
    return out;
}

void ImageSurface::writePng(const std::filesystem::path& path) const
{
    auto bytes = pngData();
    writeFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace tanu::platform
