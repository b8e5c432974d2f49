/*
 * Draws small shapes through a context and reads single pixels back from the surface underneath.
 * Drawing has to be finished before a pixel is read: some tests let the context go out of scope
 * first, the others keep it and call flush(). Sample points lie well inside the shapes, so edge
 * smoothing cannot affect them.
 */
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/graphics/ImageSurface.h"

#include <gtest/gtest.h>

using namespace tanu::platform;

namespace {
using Pixel = ImageSurface::Pixel;
constexpr Rgba red{1, 0, 0, 1};
constexpr Rgba white{1, 1, 1, 1};
} // namespace

TEST(GraphicsContext, FlippedSpacePutsOriginAtBottomLeft)
{
    ImageSurface surface(100, 50, ImageSurface::Format::rgb24);
    surface.fill(white);
    {
        GraphicsContext ctx(surface);
        ctx.flipVertically(50);
        EXPECT_TRUE(ctx.isFlipped());
        ctx.setFillColor(red);
        ctx.fillRect({0, 0, 10, 10});
    }
    // Flipped over a height of 50, y 0 to 10 lands in surface rows 40 to 49, so row 45 is red and
    // row 5 stays white.
    EXPECT_EQ(surface.pixel(5, 45), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(surface.pixel(5, 5), (Pixel{255, 255, 255, 255}));
}

TEST(GraphicsContext, GlobalAlphaAndMultiplyBlend)
{
    ImageSurface surface(20, 10, ImageSurface::Format::rgb24);
    surface.fill(white);
    {
        GraphicsContext ctx(surface);
        ctx.setAlpha(0.5);
        ctx.setFillColor({0, 0, 0, 1});
        ctx.fillRect({0, 0, 10, 10});
        // Alpha is part of the state and would also weaken the multiply fill below.
        ctx.setAlpha(1);
        ctx.setBlendMode(BlendMode::multiply);
        ctx.setFillColor({1, 1, 0, 1});
        ctx.fillRect({10, 0, 10, 10});
    }
    Pixel half = surface.pixel(5, 5);
    // Half-transparent black over white gives 127.5, so either rounding is accepted.
    EXPECT_NEAR(half.r, 128, 1);
    // Multiplying yellow over white keeps yellow; over the grey half it would darken.
    EXPECT_EQ(surface.pixel(15, 5), (Pixel{255, 255, 0, 255}));
}

TEST(GraphicsContext, CutoutInsideLayerErasesOnlyLayerPixels)
{
    ImageSurface surface(30, 10, ImageSurface::Format::argb32);
    GraphicsContext ctx(surface);
    ctx.setFillColor({0, 0, 1, 1});
    ctx.fillRect({20, 0, 10, 10}); // outside the layer: must survive
    ctx.beginTransparencyLayer();
    ctx.setFillColor(white);
    ctx.fillRect({0, 0, 20, 10});
    ctx.setBlendMode(BlendMode::destinationOut);
    ctx.setFillColor({0, 0, 0, 0.55});
    // Covers the blue square too, but the layer is empty there, so nothing of the square is erased
    // when the layer is composed.
    ctx.fillRect({0, 0, 30, 10});
    ctx.endTransparencyLayer();
    ctx.flush();
    // The cutout keeps 1 - 0.55 of the layer's opaque white: 255 * 0.45 = 114.75, rounded to 115.
    EXPECT_NEAR(surface.pixel(5, 5).a, std::lround(255 * 0.45), 1);
    EXPECT_EQ(surface.pixel(25, 5), (Pixel{0, 0, 255, 255}));
}

TEST(GraphicsContext, ImagesComeOutUprightInBothOrientations)
{
    // A 2×2 image: red top row, white bottom row.
    ImageSurface image(2, 2, ImageSurface::Format::argb32);
    image.fill(white);
    {
        GraphicsContext ic(image);
        ic.setFillColor(red);
        ic.fillRect({0, 0, 2, 1});
    }
    for (bool flipped : {false, true}) {
        ImageSurface surface(40, 40, ImageSurface::Format::rgb24);
        surface.fill({0, 0, 0, 1});
        {
            GraphicsContext ctx(surface);
            if (flipped)
                ctx.flipVertically(40);
            ctx.drawImage(image, {0, 0, 40, 40});
        }
        EXPECT_EQ(surface.pixel(20, 5), (Pixel{255, 0, 0, 255})) << flipped;
        EXPECT_EQ(surface.pixel(20, 35), (Pixel{255, 255, 255, 255})) << flipped;
    }
}

TEST(GraphicsContext, SavedStateRestoresColoursAndTransform)
{
    ImageSurface surface(20, 10, ImageSurface::Format::rgb24);
    surface.fill(white);
    GraphicsContext ctx(surface);
    ctx.setFillColor(red);
    {
        GraphicsStateGuard guard(ctx);
        ctx.translate(10, 0);
        ctx.setFillColor({0, 1, 0, 1});
        ctx.setAlpha(0);
    }
    ctx.fillRect({0, 0, 5, 5});
    ctx.flush();
    // A leaked alpha of 0 would leave this pixel white, and a leaked fill colour would make it
    // green.
    EXPECT_EQ(surface.pixel(2, 2), (Pixel{255, 0, 0, 255}));
    // With a leaked translation the square would cover x 10 to 15 and colour this pixel.
    EXPECT_EQ(surface.pixel(12, 2), (Pixel{255, 255, 255, 255}));
}

TEST(ImageSurface, RefusesSidesCairoCannotAddress)
{
    EXPECT_THROW(ImageSurface(0, 10, ImageSurface::Format::rgb24), GraphicsError);
    EXPECT_THROW(ImageSurface(ImageSurface::maxSide + 1, 1, ImageSurface::Format::rgb24), GraphicsError);
    ImageSurface ok(3, 2, ImageSurface::Format::argb32);
    auto png = ok.pngData();
    // A PNG starts with an 8-byte signature whose second byte is 'P'; the assertion also guards
    // the index below.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}
