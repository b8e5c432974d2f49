/*
 * Checks translation estimates on scenes whose shift is known in advance. The same generated scene
 * is drawn twice with different origins, and the estimate must give the movement that brings the
 * floating image back onto the reference. Images without texture or of a single pixel must give no
 * estimate.
 */
#include "platform/ocr/ImageRegistration.h"

#include "OcrTestImages.h"

#include <gtest/gtest.h>

using namespace tanu::platform;
using tanu::test::makeScene;

TEST(ImageRegistration, FindsKnownShifts)
{
    struct Case {
        int width, height;
        double dx, dy; // content shift of the floating image, y down
    };
    // Sizes above 512 px go through the reduced working size.
    const Case cases[] = {{256, 192, 0, 0},   {256, 192, 12, 0},   {256, 192, 0, -9},    {300, 220, -17, 23},
                          {300, 220, 5.5, 3}, {900, 700, 40, -24}, {1400, 1000, -60, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " shift " << c.dx << "," << c.dy);
        auto reference = makeScene(c.width, c.height, 0, 0);
        auto floating = makeScene(c.width, c.height, c.dx, c.dy);
        auto t = estimateTranslation(reference, floating);
        ASSERT_TRUE(t.has_value());
        // Aligning the floating image undoes its shift; y is reported upwards.
        const double tolerance = c.width > 512 ? 3.0 : 0.75;
        // For a shift of (-17, 23) the expected result is (17, 23): moving back reverses both
        // signs, and counting y upwards reverses the second again. Images wider than 512 pixels
        // are allowed an error of 3 pixels, the others 0.75.
        EXPECT_NEAR(t->dx, -c.dx, tolerance);
        EXPECT_NEAR(t->dy, c.dy, tolerance);
    }
}

TEST(ImageRegistration, ImagesOfDifferentSizes)
{
    auto reference = makeScene(320, 240, 0, 0);
    // The layout size is that of the reference, so this is a crop of the same scene. Without it,
    // the shapes would be placed and scaled for 280 × 200.
    auto floating = makeScene(280, 200, -14, 8, 7, 320, 240);
    auto t = estimateTranslation(reference, floating);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(t->dx, 14, 1.0);
    EXPECT_NEAR(t->dy, 8, 1.0);
}

TEST(ImageRegistration, NothingToRegister)
{
    ImageSurface blank(120, 80, ImageSurface::Format::rgb24);
    blank.fill({1, 1, 1, 1});
    auto scene = makeScene(120, 80, 0, 0);
    EXPECT_FALSE(estimateTranslation(blank, scene).has_value());
    EXPECT_FALSE(estimateTranslation(scene, blank).has_value());
    ImageSurface tiny(1, 1, ImageSurface::Format::rgb24);
    EXPECT_FALSE(estimateTranslation(tiny, scene).has_value());
}
