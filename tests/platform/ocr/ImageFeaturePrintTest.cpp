/*
 * Compares generated scenes by the distance between their feature prints. Related pictures,
 * whether shifted, resized or changed in contrast, must come out close, and a scene drawn from
 * another seed farther away. Prints are optional values, so the tests assert that they exist
 * before reading them.
 */
#include "platform/ocr/ImageFeaturePrint.h"

#include "OcrTestImages.h"

#include <gtest/gtest.h>

using namespace tanu::platform;
using tanu::test::makeScene;

TEST(ImageFeaturePrint, SimilarImagesAreCloserThanDifferentOnes)
{
    auto original = ImageFeaturePrint::of(makeScene(400, 300, 0, 0));
    auto shifted = ImageFeaturePrint::of(makeScene(400, 300, 6, -4));
    // The layout follows the image size, but shapes have a fixed minimum of 8 pixels, so this is
    // not an exact half-size copy and only closeness is required.
    auto resized = ImageFeaturePrint::of(makeScene(200, 150, 0, 0));
    auto other = ImageFeaturePrint::of(makeScene(400, 300, 0, 0, 99));
    ASSERT_TRUE(original && shifted && resized && other);
    ASSERT_EQ(original->elements().size(), static_cast<size_t>(ImageFeaturePrint::elementCount));

    EXPECT_DOUBLE_EQ(original->distance(*original), 0);
    EXPECT_EQ(*ImageFeaturePrint::of(makeScene(400, 300, 0, 0)), *original);
    EXPECT_LT(original->distance(*shifted), original->distance(*other));
    EXPECT_LT(original->distance(*resized), 0.5 * original->distance(*other));
    EXPECT_DOUBLE_EQ(original->distance(*other), other->distance(*original));
}

TEST(ImageFeaturePrint, IgnoresBrightnessAndContrast)
{
    auto image = makeScene(160, 120, 0, 0);
    // Taken first, because the pixels are then changed in place.
    auto before = ImageFeaturePrint::of(image);
    // Halve the contrast around mid-grey.
    image.flush();
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* row = image.data() + static_cast<ptrdiff_t>(y) * image.stride();
        // A pixel takes four bytes and the fourth holds no colour, so it is skipped. The others
        // map as 0 to 64, 128 to 128 and 255 to 191.
        for (int x = 0; x < 4 * image.width(); ++x)
            if (x % 4 != 3)
                row[x] = static_cast<unsigned char>(64 + row[x] / 2);
    }
    image.markDirty();
    auto after = ImageFeaturePrint::of(image);
    ASSERT_TRUE(before && after);
    EXPECT_LT(before->distance(*after), 0.05);
}

TEST(ImageFeaturePrint, UniformAndTinyImages)
{
    ImageSurface white(50, 50, ImageSurface::Format::rgb24), grey(80, 20, ImageSurface::Format::rgb24);
    white.fill({1, 1, 1, 1});
    grey.fill({0.5, 0.5, 0.5, 1});
    auto a = ImageFeaturePrint::of(white), b = ImageFeaturePrint::of(grey);
    auto scene = ImageFeaturePrint::of(makeScene(50, 50, 0, 0));
    ASSERT_TRUE(a && b && scene);
    // Neither the grey level nor the size of a uniform image affects its print.
    EXPECT_DOUBLE_EQ(a->distance(*b), 0);
    EXPECT_NEAR(a->distance(*scene), 1, 1e-6);
    EXPECT_FALSE(ImageFeaturePrint::of(ImageSurface(1, 40, ImageSurface::Format::rgb24)).has_value());
}
