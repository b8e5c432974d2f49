/*
 * Turns PNG and JPEG bytes into cairo surfaces. The leading bytes pick the decoder; libpng or
 * TurboJPEG unpacks into a temporary buffer, and a loop packs that into 32-bit pixel words,
 * premultiplied where there is alpha. Sizes are checked against the limits of ImageSurface before
 * pixel buffers are allocated. Images from fromJpeg also keep the compressed bytes, shared with
 * the surface they are attached to, while the other routes leave that vector empty. Input that
 * cannot be decoded is reported as ImageError.
 */
#include "platform/image/Image.h"

#include "GraphicsInternals.h"
#include "platform/image/ImageError.h"

#include <cairo.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <fstream>
#include <string>

namespace tanu::platform {

namespace {

bool isPng(const std::vector<uint8_t>& b)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), signature, 8) == 0;
}

bool isJpeg(const std::vector<uint8_t>& b)
{
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// cairo's pixel word: alpha in the high byte, then red, green, blue.
inline uint32_t word(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Rounds to nearest: c = 3 with a = 128 gives (384 + 127) / 255 = 2, where the exact value is
// about 1.5. With a = 255 the colour comes back unchanged, which opaque images rely on.
inline uint8_t premultiply(uint8_t c, uint8_t a)
{
    return static_cast<uint8_t>((c * a + 127) / 255);
}

std::shared_ptr<ImageSurface> decodePng(const std::vector<uint8_t>& bytes)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // 16-bit files without gamma information are sRGB in practice, not linear.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageError(std::string("unreadable PNG: ") + image.message);
    // Read before format is overwritten below, after which every file would look as if it had
    // alpha.
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // 16-bit files without gamma information are sRGB in practice, not linear.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Palette, grey, 16-bit and tRNS are all expanded to 8-bit RGBA by libpng.
    image.format = PNG_FORMAT_RGBA;
    // Runs before the buffer is allocated, so a header claiming a huge size costs no pixel memory.
    // The product is taken in 64 bits, and the read state libpng still holds is freed before the
    // throw.
    if (image.width < 1 || image.height < 1 || image.width > ImageSurface::maxSide ||
        image.height > ImageSurface::maxSide ||
        static_cast<long long>(image.width) * image.height > ImageSurface::maxPixels) {
        png_image_free(&image);
        throw ImageError("PNG image size out of range");
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageError("unreadable PNG: " + message);
    }
    int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    auto surface = std::make_shared<ImageSurface>(width, height,
                                                  alpha ? ImageSurface::Format::argb32 : ImageSurface::Format::rgb24);
    unsigned char* data = surface->data();
    int stride = surface->stride();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, src += 4) {
            uint8_t a = alpha ? src[3] : 255;
            row[x] = word(a, premultiply(src[0], a), premultiply(src[1], a), premultiply(src[2], a));
        }
    }
    // Cairo has to be told of pixels written without its drawing calls, or it may go on using what
    // it had cached.
    surface->markDirty();
    return surface;
}

struct TjHandle {
    tjhandle handle;
    explicit TjHandle(tjhandle h) : handle(h) {}
    ~TjHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

// Photoshop and most Adobe software write CMYK JPEGs inverted, marked by an APP14 "Adobe" segment.
bool hasAdobeMarker(const std::vector<uint8_t>& b)
{
    // Starts past the two-byte start marker and hops from segment to segment. The length field
    // counts its own two bytes but not the marker, so a segment at offset 2 with length 14 leads
    // to 2 + 2 + 14 = 18. Data that runs out, or a byte other than 0xFF where a marker should be,
    // ends the search with false.
    size_t i = 2;
    while (i + 4 <= b.size() && b[i] == 0xFF) {
        uint8_t marker = b[i + 1];
        if (marker == 0xDA || marker == 0xD9)
            break; // start of scan / end
        size_t length = (size_t(b[i + 2]) << 8) | b[i + 3];
        if (marker == 0xEE && i + 9 <= b.size() && std::memcmp(&b[i + 4], "Adobe", 5) == 0)
            return true;
        i += 2 + length;
    }
    return false;
}

std::shared_ptr<ImageSurface> decodeJpeg(const std::vector<uint8_t>& bytes)
{
    TjHandle tj(tjInitDecompress());
    if (!tj.handle)
        throw ImageError("JPEG decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(tj.handle, data, size, &width, &height, &subsampling, &colorspace) != 0)
        throw ImageError(std::string("unreadable JPEG: ") + tjGetErrorStr2(tj.handle));
    if (width < 1 || height < 1 || width > ImageSurface::maxSide || height > ImageSurface::maxSide ||
        static_cast<long long>(width) * height > ImageSurface::maxPixels)
        throw ImageError("JPEG image size out of range");
    // TurboJPEG turns YCCK into CMYK itself but does not turn CMYK into RGB, so both kinds are
    // unpacked as four channels and converted below.
    bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * (cmyk ? 4 : 3));
    int format = cmyk ? TJPF_CMYK : TJPF_RGB;
    if (tjDecompress2(tj.handle, data, size, pixels.data(), width, 0, height, format, TJFLAG_ACCURATEDCT) != 0) {
        // A warning (e.g. a truncated scan) still gives usable pixels.
        if (tjGetErrorCode(tj.handle) != TJERR_WARNING)
            throw ImageError(std::string("unreadable JPEG: ") + tjGetErrorStr2(tj.handle));
    }
    bool inverted = cmyk && hasAdobeMarker(bytes);
    auto surface = std::make_shared<ImageSurface>(width, height, ImageSurface::Format::rgb24);
    unsigned char* out = surface->data();
    int stride = surface->stride();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
        if (cmyk) {
            const uint8_t* src = pixels.data() + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x, src += 4) {
                // The formula needs 255 to mean no ink. Files with the Adobe marker are taken to
                // store it that way; others are flipped first. Ink of c 0, m 255, ye 255, k 0
                // flips to 255, 0, 0, 255 and gives the pixel 255, 0, 0, a pure red.
                int c = src[0], m = src[1], ye = src[2], k = src[3];
                if (!inverted) {
                    c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                }
                row[x] = word(255, static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
                              static_cast<uint8_t>(ye * k / 255));
            }
        } else {
            const uint8_t* src = pixels.data() + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x, src += 3)
                row[x] = word(255, src[0], src[1], src[2]);
        }
    }
    surface->markDirty();
    return surface;
}

// Cairo calls this when it lets go of the JPEG data. It drops one reference; the bytes live on
// while an Image still shares them.
void destroyJpegCopy(void* closure)
{
    delete static_cast<std::shared_ptr<std::vector<uint8_t>>*>(closure);
}

} // namespace

// jpeg must not be null: isJpegBacked() and jpegBytes() dereference it, so an image without JPEG
// data gets an empty vector.
Image::Image(std::shared_ptr<ImageSurface> surface, std::shared_ptr<std::vector<uint8_t>> jpeg)
    : surface_(std::move(surface)), jpeg_(std::move(jpeg))
{
}

// A JPEG decoded here does not keep its bytes, so isJpegBacked() is false for it; fromJpeg is the
// route that keeps them.
Image Image::decode(const std::vector<uint8_t>& bytes)
{
    if (isPng(bytes))
        return Image(decodePng(bytes), std::make_shared<std::vector<uint8_t>>());
    if (isJpeg(bytes))
        return Image(decodeJpeg(bytes), std::make_shared<std::vector<uint8_t>>());
    throw ImageError("not a PNG or JPEG image");
}

Image Image::decodeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ImageError("cannot read " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

Image Image::fromJpeg(std::vector<uint8_t> jpegBytes)
{
    if (!isJpeg(jpegBytes))
        throw ImageError("not a JPEG image");
    auto surface = decodeJpeg(jpegBytes);
    return withJpegData(std::move(surface), std::move(jpegBytes));
}

Image::JpegHeader Image::jpegHeader(const std::vector<uint8_t>& jpegBytes)
{
    if (!isJpeg(jpegBytes))
        throw ImageError("not a JPEG image");
    TjHandle tj(tjInitDecompress());
    if (!tj.handle)
        throw ImageError("JPEG decoder unavailable");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, jpegBytes.data(), static_cast<unsigned long>(jpegBytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0)
        throw ImageError(std::string("unreadable JPEG: ") + tjGetErrorStr2(tj.handle));
    // The same limits as in decodeJpeg, so a size that passes here is not refused there.
    if (width < 1 || height < 1 || width > ImageSurface::maxSide || height > ImageSurface::maxSide ||
        static_cast<long long>(width) * height > ImageSurface::maxPixels)
        throw ImageError("JPEG image size out of range");
    const int components = colorspace == TJCS_GRAY ? 1 : colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? 4 : 3;
    return {width, height, components};
}

Image Image::withJpegData(std::shared_ptr<ImageSurface> surface, std::vector<uint8_t> jpegBytes)
{
    // The shared_ptr on the heap is cairo's own reference, so the bytes can outlive the Image
    // while a surface still needs them. The address handed over stays valid because the vector is
    // not changed after this.
    auto jpeg = std::make_shared<std::vector<uint8_t>>(std::move(jpegBytes));
    // cairo's PDF output embeds these bytes as they are when the surface is drawn.
    auto* keep = new std::shared_ptr<std::vector<uint8_t>>(jpeg);
    cairo_status_t status = cairo_surface_set_mime_data(GraphicsInternals::native(*surface), CAIRO_MIME_TYPE_JPEG,
                                                        jpeg->data(), jpeg->size(), destroyJpegCopy, keep);
    if (status != CAIRO_STATUS_SUCCESS) {
        // On failure cairo has not taken over the reference and will not call destroyJpegCopy, so
        // it is released here.
        delete keep;
        throw ImageError("could not attach the JPEG data");
    }
    return Image(surface, jpeg);
}

} // namespace tanu::platform
