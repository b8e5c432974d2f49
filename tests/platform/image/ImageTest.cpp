/*
 * Checks image decoding and encoding through the pixels that come out. Fixture files are decoded
 * and sampled at chosen points, bitmaps drawn in memory go through the encoder and back through
 * the decoder, and malformed bytes must raise ImageError. The encoder also supplies the valid JPEG
 * whose header one test then alters. Lossy or converted colours are compared with a tolerance,
 * while lossless PNG results are compared exactly.
 */
#include "platform/image/Image.h"

#include "platform/graphics/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace tanu::platform;
using namespace tanu::test;

namespace {
Image fixture(const std::string& name)
{
    return Image::decodeFile(fixturePath("images/" + name));
}

// Each channel is compared on its own, and the tolerance is inclusive: with the default of 6, a
// red of 249 still passes for 255 and 248 does not.
bool near(ImageSurface::Pixel p, int r, int g, int b, int a = 255, int tolerance = 6)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance &&
           std::abs(p.a - a) <= tolerance;
}
} // namespace

TEST(Image, DecodesPngVariants)
{
    Image palette = fixture("palette.png");
    EXPECT_EQ(palette.width(), 4);
    EXPECT_TRUE(palette.hasAlpha());
    EXPECT_TRUE(near(palette.surface().pixel(0, 0), 255, 0, 0));
    // Colour is expected free of its alpha: blue stays 255 at alpha 128, where a premultiplied
    // value would be about 128.
    EXPECT_TRUE(near(palette.surface().pixel(3, 1), 0, 0, 255, 128));

    Image deep = fixture("rgb16.png");
    EXPECT_FALSE(deep.hasAlpha());
    EXPECT_TRUE(near(deep.surface().pixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(near(deep.surface().pixel(1, 0), 0, 255, 0));
    EXPECT_TRUE(near(deep.surface().pixel(0, 1), 0, 0, 255));
    EXPECT_TRUE(near(deep.surface().pixel(1, 1), 128, 128, 128));

    Image rgba = fixture("rgba.png");
    EXPECT_TRUE(near(rgba.surface().pixel(0, 0), 0, 255, 0));
    EXPECT_EQ(rgba.surface().pixel(1, 0).a, 0);

    EXPECT_TRUE(near(fixture("gray.png").surface().pixel(0, 0), 100, 100, 100));
    EXPECT_FALSE(fixture("gray.png").isJpegBacked());
}

TEST(Image, DecodesGreyAndCmykJpeg)
{
    Image gray = fixture("gray.jpg");
    EXPECT_EQ(gray.width(), 16);
    EXPECT_EQ(gray.height(), 8);
    EXPECT_TRUE(near(gray.surface().pixel(2, 2), 40, 40, 40));
    EXPECT_TRUE(near(gray.surface().pixel(13, 5), 200, 200, 200));

    Image cmyk = fixture("cmyk.jpg");
    // The wider tolerance of 12 leaves room for the CMYK to RGB conversion on top of the JPEG
    // loss.
    EXPECT_TRUE(near(cmyk.surface().pixel(2, 2), 255, 0, 0, 255, 12));
    EXPECT_TRUE(near(cmyk.surface().pixel(13, 5), 0, 0, 255, 255, 12));
}

TEST(Image, RefusesWhatIsNotAnImage)
{
    // In order: no bytes, another format's signature, a PNG that stops inside its first chunk
    // header, and a JPEG that stops inside its first segment.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'},
    };
    for (const auto& bytes : bad)
        EXPECT_THROW(Image::decode(bytes), ImageError);

    // A small file whose header claims 30000 × 30000 pixels is refused before
    // gigabytes are allocated for it.
    Bitmap small(16, 16);
    auto huge = ImageEncoder::encodeJpeg(small.surface(), 0.8);
    bool patched = false;
    for (size_t i = 0; i + 8 < huge.size() && !patched; ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            // 0x7530 is 30000, written high byte first as JPEG stores it. The loop bound of i + 8
            // keeps the last of these writes inside the buffer.
            huge[i + 5] = 0x75, huge[i + 6] = 0x30, huge[i + 7] = 0x75, huge[i + 8] = 0x30;
            patched = true;
        }
    }
    // Without a patched header the bytes would still be a valid 16 × 16 JPEG, and the refusals
    // below would test nothing.
    ASSERT_TRUE(patched);
    EXPECT_THROW(Image::decode(huge), ImageError);
    EXPECT_THROW(Image::fromJpeg(huge), ImageError);
    // A valid image is not enough for fromJpeg: PNG bytes are refused too.
    EXPECT_THROW(Image::fromJpeg(readFileBytes(fixturePath("images/gray.png"))), ImageError);
    EXPECT_THROW(Image::decodeFile(makeTempDir() / "missing.png"), ImageError);
}

TEST(ImageEncoder, EncodesPngLosslesslyAndJpegAtClampedQuality)
{
    Bitmap bitmap(40, 30);
    bitmap.context().setFillColor({1, 0, 0, 1});
    bitmap.context().fillRect({0, 0, 20, 30});
    auto png = ImageEncoder::encodePng(bitmap.surface());
    Image back = Image::decode(png);
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(back.surface().pixel(5, 5), (ImageSurface::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(back.surface().pixel(35, 5), (ImageSurface::Pixel{255, 255, 255, 255}));

    EXPECT_EQ(ImageEncoder::clampJpegQuality(0), 0.05);
    EXPECT_EQ(ImageEncoder::clampJpegQuality(2), 1.0);
    EXPECT_EQ(ImageEncoder::clampJpegQuality(std::nan("")), 1.0);
    EXPECT_EQ(ImageEncoder::clampJpegQuality(0.5), 0.5);
    auto low = ImageEncoder::encodeJpeg(bitmap.surface(), 0);
    auto high = ImageEncoder::encodeJpeg(bitmap.surface(), 2);
    EXPECT_LT(low.size(), high.size());
    // Both -3 and 0 clamp to 0.05, so the two encodings must match byte for byte.
    EXPECT_EQ(ImageEncoder::encodeJpeg(bitmap.surface(), -3), low);
    Image jpeg = Image::decode(high);
    EXPECT_TRUE(near(jpeg.surface().pixel(5, 5), 255, 0, 0));

    // Alpha survives PNG and is composited over white for JPEG.
    ImageSurface clear(4, 4, ImageSurface::Format::argb32);
    clear.fill({0, 0, 0, 0});
    Image transparent = Image::decode(ImageEncoder::encodePng(clear));
    EXPECT_TRUE(transparent.hasAlpha());
    EXPECT_EQ(transparent.surface().pixel(1, 1).a, 0);
    EXPECT_TRUE(near(Image::decode(ImageEncoder::encodeJpeg(clear, 1)).surface().pixel(1, 1), 255, 255, 255));
}
