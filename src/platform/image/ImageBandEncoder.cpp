/*
 * Encodes an image as PNG or JPEG from bands of pixel rows, so the whole picture need not be in
 * memory at once. The constructor starts the chosen codec, addRows feeds rows from top to bottom,
 * and finish ends the stream and hands over the bytes, which both libraries append to one growing
 * vector. Library errors jump back to a setjmp in the Codec method that made the call, which then
 * throws ImageError. A jump target dies with its function, so each of those methods sets its own.
 */
#include "platform/image/ImageBandEncoder.h"

#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageError.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace tanu::platform {

namespace {

// The 8-bit RGB of one cairo pixel word; premultiplied colour with alpha is
// composited over white.
inline void toRgb(uint32_t w, bool alpha, uint8_t* out)
{
    // Over white, a premultiplied channel c becomes c + 255 - a: 64 at alpha 128 gives 191. The
    // sum stays within 255 because a premultiplied channel is not above its alpha.
    uint8_t r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
    if (alpha) {
        uint8_t a = w >> 24;
        r = static_cast<uint8_t>(r + 255 - a);
        g = static_cast<uint8_t>(g + 255 - a);
        b = static_cast<uint8_t>(b + 255 - a);
    }
    out[0] = r, out[1] = g, out[2] = b;
}

// Un-premultiplied RGBA of one cairo ARGB word.
inline void toRgba(uint32_t w, uint8_t* out)
{
    uint8_t a = w >> 24;
    // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has
    // no colour to recover and would divide by zero, so it gives 0.
    auto un = [a](uint32_t c) { return a ? static_cast<uint8_t>((c * 255 + a / 2) / a) : uint8_t(0); };
    out[0] = un((w >> 16) & 0xFF), out[1] = un((w >> 8) & 0xFF), out[2] = un(w & 0xFF), out[3] = a;
}

bool littleEndian()
{
    const uint32_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1;
}

// libjpeg reports errors through this: the message is kept and the call
// that failed returns to its setjmp.
struct JpegErrors {
    // Must stay the first member: jpegErrorExit gets a pointer to it and casts that to the whole
    // struct. JpegDestination relies on the same layout.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    // libjpeg requires that error_exit not return. The jump runs no destructors, so code between a
    // setjmp and the library calls should keep no local objects that need one.
    std::longjmp(errors->jump, 1);
}

void jpegNoMessage(j_common_ptr, int) {}

// libjpeg's output, appended to a vector in chunks.
struct JpegDestination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* out;
};

constexpr std::size_t jpegChunk = 64 * 1024;

// A fresh chunk at the end of the output for libjpeg to fill (at the start,
// and each time the last chunk is full, as libjpeg's contract says).
void jpegNextChunk(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
    // Resizing may move the vector, so the write position is taken anew from the offset. With
    // 65536 bytes filled, the size grows to 131072 and writing goes on at offset 65536.
    const std::size_t start = dest->out->size();
    dest->out->resize(start + jpegChunk);
    dest->manager.next_output_byte = dest->out->data() + start;
    dest->manager.free_in_buffer = jpegChunk;
}

boolean jpegEmptyOutputBuffer(j_compress_ptr info)
{
    jpegNextChunk(info);
    return TRUE;
}

void jpegTermDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<JpegDestination*>(info->dest);
    // Cuts off the unused tail of the last chunk: 131072 bytes with 60000 free leave 71072.
    dest->out->resize(dest->out->size() - dest->manager.free_in_buffer);
}

void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text)
        *text = message;
    longjmp(png_jmpbuf(png), 1);
}

void pngWarning(png_structp, png_const_charp) {}

} // namespace

// The state of one encoding, for either library. libjpeg and libpng hold pointers into this
// object, so it must stay at one address, which the encoder's unique_ptr gives it.
struct ImageBandEncoder::Codec {
    Format format;
    int width, height;
    bool alpha;
    int rowsDone = 0;
    bool finished = false;
    std::vector<uint8_t> out;
    std::vector<uint8_t> row; // one converted row, where the band's layout is not the codec's

    // JPEG
    jpeg_compress_struct jpeg{};
    JpegErrors jpegErrors{};
    JpegDestination jpegDestination{};
    bool jpegCreated = false;

    // PNG
    png_structp png = nullptr;
    png_infop pngInfo = nullptr;
    std::string pngMessage;

    // Also runs when a start method throws inside the encoder's constructor, since codec_ is
    // complete by then. The flag and the null checks let it clean up a half-started codec.
    ~Codec()
    {
        if (jpegCreated)
            jpeg_destroy_compress(&jpeg);
        if (png)
            png_destroy_write_struct(&png, pngInfo ? &pngInfo : nullptr);
    }

    void startJpeg(double quality)
    {
        // The error handlers must be in place before jpeg_create_compress, which may already
        // report an error. jpeg_std_error fills in defaults, so the overrides follow it.
        jpeg.err = jpeg_std_error(&jpegErrors.manager);
        jpegErrors.manager.error_exit = jpegErrorExit;
        jpegErrors.manager.emit_message = jpegNoMessage;
        if (setjmp(jpegErrors.jump))
            throw ImageError(std::string("JPEG encoding failed: ") + jpegErrors.message);
        jpeg_create_compress(&jpeg);
        jpegCreated = true;
        jpegDestination.manager.init_destination = jpegNextChunk;
        jpegDestination.manager.empty_output_buffer = jpegEmptyOutputBuffer;
        jpegDestination.manager.term_destination = jpegTermDestination;
        jpegDestination.out = &out;
        jpeg.dest = &jpegDestination.manager;
        jpeg.image_width = static_cast<JDIMENSION>(width);
        jpeg.image_height = static_cast<JDIMENSION>(height);
        // JPEG has no alpha, so such rows are flattened to RGB in the row buffer. Opaque bands are
        // read in place without a copy.
        if (alpha) {
            jpeg.in_color_space = JCS_RGB;
            jpeg.input_components = 3;
            row.resize(static_cast<std::size_t>(width) * 3);
        } else {
            // cairo's RGB24 words are B, G, R, X in memory on little-endian machines.
            jpeg.in_color_space = littleEndian() ? JCS_EXT_BGRX : JCS_EXT_XRGB;
            jpeg.input_components = 4;
        }
        // The order matters: the defaults depend on in_color_space and overwrite quality and
        // sampling, and jpeg_set_colorspace resets the sampling factors again, so those come last.
        jpeg_set_defaults(&jpeg);
        const int q = static_cast<int>(std::llround(ImageEncoder::clampJpegQuality(quality) * 100));
        jpeg_set_quality(&jpeg, q, TRUE);
        // The fast transform loses too much at the top qualities.
        jpeg.dct_method = q >= 96 ? JDCT_ISLOW : JDCT_IFAST;
        jpeg_set_colorspace(&jpeg, JCS_YCbCr);
        // 4:2:0
        jpeg.comp_info[0].h_samp_factor = 2, jpeg.comp_info[0].v_samp_factor = 2;
        for (int c = 1; c < 3; ++c)
            jpeg.comp_info[c].h_samp_factor = 1, jpeg.comp_info[c].v_samp_factor = 1;
        jpeg_start_compress(&jpeg, TRUE);
    }

    void jpegRows(const unsigned char* data, int stride, int rows)
    {
        if (setjmp(jpegErrors.jump))
            throw ImageError(std::string("JPEG encoding failed: ") + jpegErrors.message);
        for (int y = 0; y < rows; ++y) {
            const unsigned char* source = data + static_cast<std::size_t>(y) * stride;
            JSAMPROW line = const_cast<JSAMPROW>(source);
            if (alpha) {
                const auto* words = reinterpret_cast<const uint32_t*>(source);
                for (int x = 0; x < width; ++x)
                    toRgb(words[x], true, row.data() + static_cast<std::size_t>(x) * 3);
                line = row.data();
            }
            jpeg_write_scanlines(&jpeg, &line, 1);
        }
    }

    void finishJpeg()
    {
        if (setjmp(jpegErrors.jump))
            throw ImageError(std::string("JPEG encoding failed: ") + jpegErrors.message);
        // Writes the remaining data and calls jpegTermDestination, which trims the vector.
        jpeg_finish_compress(&jpeg);
    }

    void startPng()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngMessage, pngError, pngWarning);
        if (!png)
            throw ImageError("PNG encoder unavailable");
        pngInfo = png_create_info_struct(png);
        if (!pngInfo || setjmp(png_jmpbuf(png)))
            throw ImageError("PNG encoding failed: " + pngMessage);
        png_set_write_fn(png, &out, appendPng, nullptr);
        png_set_IHDR(png, pngInfo, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The fastest zlib level with one cheap, fixed filter trades file size for speed; the
        // pixels stay lossless either way.
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_SUB);
        png_write_info(png, pngInfo);
        row.resize(static_cast<std::size_t>(width) * (alpha ? 4 : 3));
    }

    void pngRows(const unsigned char* data, int stride, int rows)
    {
        if (setjmp(png_jmpbuf(png)))
            throw ImageError("PNG encoding failed: " + pngMessage);
        for (int y = 0; y < rows; ++y) {
            const auto* words = reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                // PNG stores straight alpha, so premultiplied colours are divided back.
                if (alpha)
                    toRgba(words[x], row.data() + static_cast<std::size_t>(x) * 4);
                else
                    toRgb(words[x], false, row.data() + static_cast<std::size_t>(x) * 3);
            }
            png_write_row(png, row.data());
        }
    }

    void finishPng()
    {
        if (setjmp(png_jmpbuf(png)))
            throw ImageError("PNG encoding failed: " + pngMessage);
        png_write_end(png, nullptr);
    }
};

ImageBandEncoder::ImageBandEncoder(Format format, int width, int height, ImageSurface::Format bandFormat,
                                   double jpegQuality)
    : codec_(std::make_unique<Codec>())
{
    if (width < 1 || height < 1)
        throw ImageError("cannot encode an empty image");
    codec_->format = format;
    codec_->width = width;
    codec_->height = height;
    codec_->alpha = bandFormat == ImageSurface::Format::argb32;
    if (format == Format::jpeg)
        codec_->startJpeg(jpegQuality);
    else
        codec_->startPng();
}

ImageBandEncoder::~ImageBandEncoder() = default;

void ImageBandEncoder::addRows(const ImageSurface& constBand, int rows)
{
    auto& band = const_cast<ImageSurface&>(constBand);
    Codec& c = *codec_;
    // The band may be wider or taller than needed; the extra is ignored. With 80 of 100 rows done,
    // 20 more fit and 21 throw. A different pixel format throws too, as does a call after
    // finish().
    if (c.finished || rows < 0 || rows > band.height() || rows > c.height - c.rowsDone || band.width() < c.width ||
        (band.format() == ImageSurface::Format::argb32) != c.alpha)
        throw ImageError("image band does not fit the image being encoded");
    // Pending cairo drawing has to reach the pixel memory before it is read directly.
    band.flush();
    if (c.format == Format::jpeg)
        c.jpegRows(band.data(), band.stride(), rows);
    else
        c.pngRows(band.data(), band.stride(), rows);
    c.rowsDone += rows;
}

std::vector<uint8_t> ImageBandEncoder::finish()
{
    Codec& c = *codec_;
    if (c.finished || c.rowsDone != c.height)
        throw ImageError("image encoding ended before its last row");
    // Set before the codec runs, so a failed finish cannot be tried again and addRows refuses
    // further rows.
    c.finished = true;
    if (c.format == Format::jpeg)
        c.finishJpeg();
    else
        c.finishPng();
    return std::move(c.out);
}

} // namespace tanu::platform
