/*
 * Checks that an image encoded band by band comes out byte for byte like the same raster encoded
 * in one go, as PNG and as JPEG. pattern() makes the raster and bandOf() cuts bands from it, which
 * go to the encoder from top to bottom before finish() hands over the result. Further tests decode
 * the output, and check that a refused call leaves the encoder usable.
 */
#include "platform/image/ImageBandEncoder.h"

#include "platform/image/Image.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageError.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tanu::platform;

namespace {

// A raster where every pixel differs from its neighbours, so that a row or
// column out of place shows.
ImageSurface pattern(int width, int height, ImageSurface::Format format)
{
    ImageSurface surface(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha runs from 64 to 255, so no pixel is fully transparent; a surface without alpha
            // uses 255, which leaves the colours below unscaled.
            uint32_t a = format == ImageSurface::Format::argb32 ? static_cast<uint32_t>(64 + (x * 5 + y) % 192) : 255;
            // Colours are stored premultiplied, so each is scaled by alpha and cannot exceed it.
            // At x 10, y 5 alpha is 119 and red is 85 * 119 / 255 = 39.
            uint32_t r = (x * 7 + y * 3) % 256 * a / 255, g = (x * y) % 256 * a / 255, b = (x ^ y) % 256 * a / 255;
            uint32_t word = a << 24 | r << 16 | g << 8 | b;
            // Rows are found by the stride, which may be larger than width * 4.
            std::memcpy(surface.data() + static_cast<std::size_t>(y) * surface.stride() + x * 4u, &word, 4);
        }
    // The pixels were written directly, so the surface has to be told before it is used again.
    surface.markDirty();
    return surface;
}

// Rows `top`… of `whole` copied into a band of `rows` rows (more rows than
// are used, as a reused band has).
ImageSurface bandOf(ImageSurface& whole, int top, int rows, int bandRows)
{
    ImageSurface band(whole.width(), bandRows, whole.format());
    // Rows past `rows` stay black, so reading them by mistake would change the encoded bytes.
    band.fill({0, 0, 0, 1});
    band.flush();
    for (int y = 0; y < rows; ++y)
        std::memcpy(band.data() + static_cast<std::size_t>(y) * band.stride(),
                    whole.data() + static_cast<std::size_t>(top + y) * whole.stride(), whole.width() * 4u);
    band.markDirty();
    return band;
}

} // namespace

TEST(ImageBandEncoder, BandsGiveTheBytesOfTheWholeRaster)
{
    using Format = ImageBandEncoder::Format;
    for (auto surfaceFormat : {ImageSurface::Format::rgb24, ImageSurface::Format::argb32}) {
        ImageSurface whole = pattern(37, 50, surfaceFormat);
        for (Format format : {Format::png, Format::jpeg}) {
            for (double quality : {0.3, 0.88, 1.0}) {
                // encodePng takes no quality, so the PNG bytes must be the same for all three
                // values.
                const auto expected =
                    format == Format::png ? ImageEncoder::encodePng(whole) : ImageEncoder::encodeJpeg(whole, quality);
                // Single rows, the whole raster at once, and two sizes that do not divide 50: with
                // 7 the last band has 1 row, with 16 it has 2.
                for (int bandRows : {1, 7, 16, 50}) {
                    SCOPED_TRACE(testing::Message()
                                 << "alpha " << (surfaceFormat == ImageSurface::Format::argb32) << " png "
                                 << (format == Format::png) << " q " << quality << " band " << bandRows);
                    ImageBandEncoder encoder(format, 37, 50, surfaceFormat, quality);
                    for (int top = 0; top < 50; top += bandRows) {
                        const int rows = std::min(bandRows, 50 - top);
                        encoder.addRows(bandOf(whole, top, rows, bandRows), rows);
                    }
                    EXPECT_EQ(encoder.finish(), expected);
                }
            }
        }
    }
}

TEST(ImageBandEncoder, PngKeepsEveryPixelAndJpegItsSize)
{
    ImageSurface whole = pattern(37, 50, ImageSurface::Format::rgb24);
    Image png = Image::decode(ImageEncoder::encodePng(whole));
    ASSERT_EQ(png.width(), 37);
    ASSERT_EQ(png.height(), 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(png.surface().pixel(x, y), whole.pixel(x, y)) << x << ", " << y;

    // JPEG is lossy, so only the size is compared.
    auto header = Image::jpegHeader(ImageEncoder::encodeJpeg(whole, 0.8));
    EXPECT_EQ(header.width, 37);
    EXPECT_EQ(header.height, 50);
}

TEST(ImageBandEncoder, RefusesBandsThatDoNotFitAndAnUnfinishedRaster)
{
    ImageSurface band = pattern(20, 10, ImageSurface::Format::rgb24);
    ImageSurface narrow = pattern(19, 10, ImageSurface::Format::rgb24);
    ImageSurface withAlpha = pattern(20, 10, ImageSurface::Format::argb32);
    for (auto format : {ImageBandEncoder::Format::png, ImageBandEncoder::Format::jpeg}) {
        ImageBandEncoder encoder(format, 20, 15, ImageSurface::Format::rgb24, 0.8);
        EXPECT_THROW(encoder.addRows(band, 11), ImageError);     // more rows than the band has
        EXPECT_THROW(encoder.addRows(narrow, 5), ImageError);    // narrower than the raster
        EXPECT_THROW(encoder.addRows(withAlpha, 5), ImageError); // not the band format
        // The three refused calls must not have counted as rows, or these 10 would not fit the
        // raster's 15.
        encoder.addRows(band, 10);
        EXPECT_THROW(encoder.addRows(band, 6), ImageError); // past the last row
        EXPECT_THROW((void)encoder.finish(), ImageError);   // five rows missing
        // The early finish() did not end the encoder: these rows bring it to 15 and the next
        // finish() succeeds, but only once.
        encoder.addRows(band, 5);
        EXPECT_FALSE(encoder.finish().empty());
        EXPECT_THROW((void)encoder.finish(), ImageError);
    }
    EXPECT_THROW(ImageBandEncoder(ImageBandEncoder::Format::jpeg, 0, 5, ImageSurface::Format::rgb24, 0.8), ImageError);
}
