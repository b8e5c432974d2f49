#include "platform/image/ImageEncoder.h"

#include "platform/image/ImageError.h"

#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <csetjmp>
#include <string>

namespace tanu::platform::ImageEncoder {

namespace {

// The 8-bit RGB of one cairo pixel word; premultiplied colour with alpha is
// composited over white.
inline void toRgb(uint32_t w, bool alpha, uint8_t* out)
{
    uint8_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
    if (alpha) {
        uint8_t a = w >> 24;
        r = static_cast<uint8_t>(r + 255 - a);
        g = static_cast<uint8_t>(g + 255 - a);
        b = static_cast<uint8_t>(b + 255 - a);
    }
    out[0] = r, out[1] = g, out[2] = b;
}

void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    longjmp(png_jmpbuf(png), 1);
}

void pngWarning(png_structp, png_const_charp) {}

} // namespace

double clampJpegQuality(double quality)
{
    if (std::isnan(quality)) return 1.0;
    return std::max(std::min(quality, 1.0), 0.05);
}

std::vector<uint8_t> encodePng(const ImageSurface& constSurface)
{
    auto& surface = const_cast<ImageSurface&>(constSurface);
    surface.flush();
    const int width = surface.width(), height = surface.height(), stride = surface.stride();
    const bool alpha = surface.format() == ImageSurface::Format::argb32;
    const int channels = alpha ? 4 : 3;
    const unsigned char* data = surface.data();

    std::vector<uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    if (!png) throw ImageError("PNG encoder unavailable");
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ImageError("PNG encoding failed: " + error);
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const auto* words = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t w = words[x];
            uint8_t* px = row.data() + static_cast<size_t>(x) * channels;
            if (alpha) {
                uint8_t a = w >> 24;
                auto un = [a](uint32_t c) { return a ? static_cast<uint8_t>((c * 255 + a / 2) / a) : uint8_t(0); };
                px[0] = un((w >> 16) & 0xFF), px[1] = un((w >> 8) & 0xFF), px[2] = un(w & 0xFF), px[3] = a;
            } else {
                toRgb(w, false, px);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeJpeg(const ImageSurface& constSurface, double quality)
{
    auto& surface = const_cast<ImageSurface&>(constSurface);
    surface.flush();
    const int width = surface.width(), height = surface.height(), stride = surface.stride();
    const bool alpha = surface.format() == ImageSurface::Format::argb32;
    int q = static_cast<int>(std::llround(clampJpegQuality(quality) * 100));

    tjhandle tj = tjInitCompress();
    if (!tj) throw ImageError("JPEG encoder unavailable");
    const unsigned char* source = surface.data();
    int pitch = stride;
    int format;
    std::vector<uint8_t> rgb;
    const uint32_t probe = 1;
    bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    if (!alpha) {
        // cairo's RGB24 words are B, G, R, X in memory on little-endian machines.
        format = littleEndian ? TJPF_BGRX : TJPF_XRGB;
    } else {
        rgb.resize(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const auto* words = reinterpret_cast<const uint32_t*>(source + static_cast<size_t>(y) * stride);
            for (int x = 0; x < width; ++x) toRgb(words[x], true, rgb.data() + (static_cast<size_t>(y) * width + x) * 3);
        }
        source = rgb.data();
        pitch = width * 3;
        format = TJPF_RGB;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj, source, width, pitch, height, format, &jpeg, &size, TJSAMP_420, q, TJFLAG_FASTDCT);
    std::string message = rc != 0 ? tjGetErrorStr2(tj) : "";
    std::vector<uint8_t> out;
    if (rc == 0) out.assign(jpeg, jpeg + size);
    if (jpeg) tjFree(jpeg);
    tjDestroy(tj);
    if (rc != 0) throw ImageError("JPEG encoding failed: " + message);
    return out;
}

} // namespace tanu::platform::ImageEncoder
