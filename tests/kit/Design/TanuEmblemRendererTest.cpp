/*
 * Draws app emblems into bitmaps and checks the pixels, then the sizing, caching, threading and
 * PNG output around the drawing. An emblem is painted in one of two renditions: white glass, where
 * details are holes cut into translucent white, and flat, where the same details are painted in
 * accent or paper colours. Drawing goes through a context that is flushed before its surface, and
 * pixels are read after both. The image cache is shared by the whole process, so images made in
 * one test can still be there in the next.
 */
#include "kit/Design/TanuEmblemRenderer.h"
#include "kit/Design/TanuEmblemArtworkProductivity.h"
#include "kit/Design/TanuEmblemArtworkSystemNet.h"
#include "kit/Design/TanuProductPalette.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>

namespace tanu::kit {
namespace {

using platform::GraphicsContext;
using platform::ImageSurface;

// The bitmap pixel that shows design point (x, y) in an emblem of `pixels` pixels.
ImageSurface::Pixel designPixel(const ImageSurface& bitmap, double x, double y)
{
    // Design space is centred on (50, 50), and 60 units fill 88% of the bitmap's width. At 120
    // pixels the scale is 1.76, so design point (40, 30) lies at (42.4, 24.8) and floor picks
    // pixel (42, 24). About 34 units either side of the centre are visible; a point further out
    // would fall off the bitmap.
    const double half = bitmap.width() / 2.0, scale = bitmap.width() * 0.88 / 60;
    return bitmap.pixel(static_cast<int>(std::floor(half + (x - 50) * scale)),
                        static_cast<int>(std::floor(half + (y - 50) * scale)));
}

int alpha255(double alpha)
{
    return static_cast<int>(std::lround(alpha * 255));
}

// Looks at alpha alone and stops at the first pixel that is not transparent. Flush the context and
// the surface before calling it.
bool isBlank(const ImageSurface& surface)
{
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y).a != 0)
                return false;
    return true;
}

TEST(TanuEmblemRenderer, EveryIdentityDrawsInBothRenditions)
{
    const TanuEmblemTone flat =
        TanuEmblemTone::flatLight(colorFromHex(0x1D4E89, 1), accentColor(TanuProductPalette::deepAmber));
    for (TanuAppIdentity app : TanuAppIdentity::allCases()) {
        SCOPED_TRACE(std::string(app.rawValue()));
        // White glass through the renderer.
        const auto image = TanuEmblemRenderer::image(app, 64, 1, false);
        const ImageSurface& bitmap = *image->bitmap;
        ASSERT_EQ(bitmap.width(), 64);
        // Distinct non-zero alphas, kept sorted so that the last one is the strongest. A glass
        // emblem needs at least two, because a single value would mean a silhouette without inner
        // detail.
        std::set<int> alphas;
        int transparent = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const auto p = bitmap.pixel(x, y);
                if (p.a == 0)
                    ++transparent;
                else
                    alphas.insert(p.a);
            }
        EXPECT_GE(alphas.size(), 2u) << "visible and not one flat alpha";
        EXPECT_GE(*alphas.rbegin(), 100) << "some part is clearly visible";
        // The bound is 682 of the 4096 pixels, enough to catch a background that was filled by
        // mistake.
        EXPECT_GT(transparent, 64 * 64 / 6) << "transparent around the artwork";
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            EXPECT_EQ(bitmap.pixel(x, y).a, 0) << x << "," << y;

        // Flat into a plain context: draws, and leaves the context as it found it.
        ImageSurface surface(100, 100, ImageSurface::Format::argb32);
        GraphicsContext context(surface);
        const auto before = context.currentTransform();
        EXPECT_TRUE(TanuEmblemRenderer::drawFlatEmblem(app, context, flat));
        EXPECT_EQ(context.currentTransform(), before);
        // An opaque red square in the corner acts as a detector: a leaked blend mode, clip,
        // transform or global alpha would move it or change its colour, and pixel (1, 1) would no
        // longer be pure red.
        context.setFillColor({1, 0, 0, 1});
        context.fillRect({0, 0, 3, 3}); // would erase or blend oddly if a cut-out's blend mode leaked
        context.flush();
        surface.flush();
        EXPECT_EQ(surface.pixel(1, 1), (ImageSurface::Pixel{255, 0, 0, 255}));
        EXPECT_NE(surface.pixel(50, 50), surface.pixel(1, 1));
    }
}

TEST(TanuEmblemRenderer, FamiliesDrawOnlyTheirOwnPositions)
{
    for (TanuAppIdentity app : TanuAppIdentity::allCases()) {
        ImageSurface surface(100, 100, ImageSurface::Format::argb32);
        GraphicsContext context(surface);
        // Both families are called before anything is compared, so each one has to answer for
        // itself. Positions 0 to 34 belong to the first and 52 to 90 to the second. For 35 to 51
        // both must return false and also leave the surface untouched, which the blank check
        // proves.
        const bool productivity = TanuEmblemArtworkProductivity::draw(app, context, TanuEmblemTone::whiteGlass());
        const bool system = TanuEmblemArtworkSystemNet::draw(app, context, TanuEmblemTone::whiteGlass());
        EXPECT_EQ(productivity, app.position() < 35) << app.rawValue();
        EXPECT_EQ(system, app.position() >= 52) << app.rawValue();
        context.flush();
        surface.flush();
        EXPECT_EQ(isBlank(surface), app.position() >= 35 && app.position() < 52) << app.rawValue();
    }
}

TEST(TanuEmblemRenderer, PdfStudioEmblemInWhiteGlass)
{
    const auto image = TanuEmblemRenderer::image(TanuAppIdentity::tanuPDF, 120, 1, false);
    const ImageSurface& bitmap = *image->bitmap;
    ASSERT_EQ(bitmap.width(), 120);
    struct Probe {
        const char* where;
        double x, y, alpha;
    };
    // A hole of strength h leaves 0.98 × (1 - h) of the page. The fold keeps 0.441, an alpha of
    // 112, and the lines keep about 0.36, an alpha of 92. The strength 0.6325 is 0.55 × 1.15, the
    // boost that the glass tone gives a cut-out.
    const Probe probes[] = {
        {"page", 40, 30, 0.98},
        {"page near the bottom", 60, 72, 0.98},
        {"fold, a 0.55 hole", 60, 32, 0.98 * (1 - 0.55)},
        {"first line, a 0.6325 hole", 45, 49.6, 0.98 * (1 - 0.6325)},
        {"second line", 62, 58.1, 0.98 * (1 - 0.6325)},
        {"third line", 40, 66.6, 0.98 * (1 - 0.6325)},
        {"beside the third line", 60, 66.6, 0.98},
        {"left of the page", 22, 50, 0},
        {"right of the fold", 74, 30, 0},
        {"corner", 18, 18, 0},
    };
    for (const auto& p : probes) {
        const auto pixel = designPixel(bitmap, p.x, p.y);
        // Two steps of slack absorb rounding in blending and storage. Colour is compared just
        // where something was painted, as a transparent pixel has no meaningful colour.
        EXPECT_NEAR(pixel.a, alpha255(p.alpha), 2) << p.where;
        if (pixel.a > 0) {
            EXPECT_EQ(pixel.r, 255) << p.where << ": white";
        }
    }
}

TEST(TanuEmblemRenderer, PdfStudioEmblemInFlat)
{
    const TanuColor primary = colorFromHex(0x1D4E89, 1), accent = colorFromHex(0xFFA95C, 1);
    ImageSurface surface(100, 100, ImageSurface::Format::argb32);
    {
        // The inner scope ends the context before the surface is read. No scaling is applied, so
        // on this 100 × 100 surface pixel coordinates are design coordinates.
        GraphicsContext context(surface);
        ASSERT_TRUE(TanuEmblemRenderer::drawFlatEmblem(TanuAppIdentity::tanuPDF, context,
                                                       TanuEmblemTone::flatLight(primary, accent)));
        context.flush();
    }
    surface.flush();
    const auto expect = [&](int x, int y, TanuColor color, const char* where) {
        const auto p = surface.pixel(x, y);
        EXPECT_NEAR(p.r, color.r * 255, 2) << where;
        EXPECT_NEAR(p.g, color.g * 255, 2) << where;
        EXPECT_NEAR(p.b, color.b * 255, 2) << where;
        EXPECT_EQ(p.a, 255) << where;
    };
    const TanuColor paper = TanuEmblemTone::paperColor;
    // Paper at 0.55 painted over the opaque primary colour, by source-over blending. The result is
    // opaque, unlike the glass rendition, where the same lines let the background through.
    const TanuColor line{paper.r * 0.55 + primary.r * 0.45, paper.g * 0.55 + primary.g * 0.45,
                         paper.b * 0.55 + primary.b * 0.45, 1};
    expect(40, 30, primary, "page");
    expect(60, 32, accent, "fold");
    expect(45, 49, line, "first line");
    expect(60, 58, line, "second line");
    EXPECT_EQ(surface.pixel(20, 50).a, 0);
}

TEST(TanuEmblemRenderer, ScreenCastEmblem)
{
    const auto image = TanuEmblemRenderer::image(TanuAppIdentity::tanuScreenCast, 120, 1, false);
    // Position 38 lies in the range that both families above decline, so this emblem covers
    // artwork from a different source.
    ASSERT_EQ(TanuAppIdentity(TanuAppIdentity::tanuScreenCast).position(), 38);
    const ImageSurface& bitmap = *image->bitmap;
    const double soft = 0.16;
    // Source-over alpha on top of the soft glass: the triangle gives 0.98 + 0.16 × 0.02 = 0.9832,
    // and the dot gives 0.72 + 0.16 × 0.28 = 0.7648. Shapes outside the glass, such as the stand,
    // keep their own alpha.
    const auto over = [&](double alpha) { return alpha + soft * (1 - alpha); };
    struct Probe {
        const char* where;
        double x, y, alpha;
    };
    const Probe probes[] = {
        {"screen glass", 70, 58, soft},
        {"screen frame", 21, 45, 0.98},
        {"play triangle", 48, 44.5, over(0.98)},
        {"accent dot, white at 0.72 on the glass", 31, 33.5, over(0.72)},
        {"stand", 50, 72.3, 0.82},
        {"between screen and stand", 30, 68, 0},
    };
    for (const auto& p : probes)
        EXPECT_NEAR(designPixel(bitmap, p.x, p.y).a, alpha255(p.alpha), 2) << p.where;
}

TEST(TanuEmblemRenderer, SizeRules)
{
    struct Case {
        double pointSize, scale;
        int pixels;
    };
    // Point sizes below 10 or not finite count as 10, and the scale is held between 1 and 3, with
    // NaN acting as 3. The product is rounded and then held between 16 and maxSide. So (4, 1)
    // becomes 10 and is raised to 16, (NaN, 2) gives 20, (20, 7) gives 60, and 12.25 × 2 = 24.5
    // gives 25.
    const Case cases[] = {
        {4, 1, 16},         {20, 0.5, 20},         {20, 7, 60},
        {20, 2, 40},        {40, 1, 40},           {12.25, 2, 25},
        {10, 2.999, 30},    {std::nan(""), 2, 20}, {30, std::nan(""), 90},
        {30, INFINITY, 90}, {INFINITY, 1, 16},     {1e9, 3, ImageSurface::maxSide},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanuEmblemRenderer::pixelCount(c.pointSize, c.scale), c.pixels) << c.pointSize << " × " << c.scale;
    // The key holds the pixel count, not the point size or scale, which is why different requests
    // can share one image.
    EXPECT_EQ(TanuEmblemRenderer::cacheKey(TanuAppIdentity::tanuPDF, 16, false), "tanupdf_16_glass");
    EXPECT_EQ(TanuEmblemRenderer::cacheKey(TanuAppIdentity::quillscope, 48, true), "quillscope_48_tpl");

    const auto small = TanuEmblemRenderer::image(TanuAppIdentity::tanuFonts, 4, 1, false);
    EXPECT_EQ(small->bitmap->width(), 16);
    // The image reports the adjusted point size, not the 4 that was asked for.
    EXPECT_EQ(small->pointSize, 10);
}

TEST(TanuEmblemRenderer, CacheSharesImagesByPixelCount)
{
    // 20 points at scale 2 and 40 points at scale 1 both need 40 pixels, so the second call
    // returns the first image, still carrying a point size of 20. Callers must not expect
    // pointSize to match their own request.
    const auto first = TanuEmblemRenderer::image(TanuAppIdentity::tanuRadio, 20, 2, false);
    const auto second = TanuEmblemRenderer::image(TanuAppIdentity::tanuRadio, 40, 1, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->pointSize, 20);
    EXPECT_EQ(first->bitmap->width(), 40);

    const auto templated = TanuEmblemRenderer::image(TanuAppIdentity::tanuRadio, 20, 2, true);
    EXPECT_NE(templated, first);
    EXPECT_TRUE(templated->isTemplate);
    EXPECT_FALSE(first->isTemplate);
    const auto& a = *first->bitmap;
    const auto& b = *templated->bitmap;
    // The strides must agree before the raw bytes are compared. A template image is a separate
    // cache entry with identical pixels; the difference is the flag.
    ASSERT_EQ(a.stride(), b.stride());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), size_t(a.stride()) * a.height()), 0);
}

TEST(TanuEmblemRenderer, CacheKeepsTheMostRecent256)
{
    const auto app = TanuAppIdentity::tanuMesh;
    const auto oldest = TanuEmblemRenderer::image(app, 16, 1, false);
    const auto next = TanuEmblemRenderer::image(app, 17, 1, false);
    // Together with the two images above this makes 256 distinct keys, 16 to 271, exactly the
    // limit. Starting at 16 matters, since smaller sizes would all be raised to 16 and share a
    // key.
    for (int pixels = 18; pixels < 16 + 256; ++pixels)
        TanuEmblemRenderer::image(app, pixels, 1, false);
    EXPECT_EQ(TanuEmblemRenderer::image(app, 16, 1, false), oldest); // a hit, and now the most recent
    TanuEmblemRenderer::image(app, 16 + 256, 1, false);              // one past the limit
    EXPECT_EQ(TanuEmblemRenderer::image(app, 16, 1, false), oldest);
    // Size 17 became the least recently used once 16 was asked for again, so size 272 pushed it
    // out and this call draws a new image. Holding on to next keeps the old object alive, so the
    // new one cannot land at the same address and look equal.
    EXPECT_NE(TanuEmblemRenderer::image(app, 17, 1, false), next);
}

TEST(TanuEmblemRenderer, ThreadsShareOneImagePerKey)
{
    constexpr int threads = 6;
    // Sized up front and never resized: each worker writes its own eight slots, so no lock is
    // needed here. The slots are read after the joins.
    std::vector<std::shared_ptr<const TanuEmblemImage>> seen(threads * 8);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back([w, &seen] {
            for (int i = 0; i < 8; ++i)
                seen[w * 8 + i] = TanuEmblemRenderer::image(TanuAppIdentity::allCases()[60 + i], 33, 2, w % 2 == 0);
        });
    for (auto& worker : workers)
        worker.join();
    for (int w = 0; w < threads; ++w)
        for (int i = 0; i < 8; ++i) {
            // Even workers ask for templates and odd ones for glass, so workers 0 and 1 serve as
            // references for their kind. Equal pointers mean that racing requests for one key end
            // up with one shared image.
            EXPECT_EQ(seen[w * 8 + i], seen[(w % 2) * 8 + i]);
            EXPECT_EQ(seen[w * 8 + i]->bitmap->width(), 66);
        }
}

TEST(TanuEmblemRenderer, PngData)
{
    const auto png = TanuEmblemRenderer::pngData(TanuAppIdentity::tanuPDF, 48);
    ASSERT_TRUE(png);
    // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, 4 bytes
    // each. That puts the big-endian width at offset 16 and the height at 20, so 24 bytes must
    // exist before they are read.
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(std::memcmp(png->data(), "\x89PNG\r\n\x1a\n", 8), 0);
    const auto be32 = [&](size_t at) {
        return (uint32_t((*png)[at]) << 24) | ((*png)[at + 1] << 16) | ((*png)[at + 2] << 8) | (*png)[at + 3];
    };
    EXPECT_EQ(be32(16), 48u);
    EXPECT_EQ(be32(20), 48u);
    // Sizes out of range are refused here, whereas image() pulls them into range.
    EXPECT_FALSE(TanuEmblemRenderer::pngData(TanuAppIdentity::tanuPDF, 0));
    EXPECT_FALSE(TanuEmblemRenderer::pngData(TanuAppIdentity::tanuPDF, -5));
    EXPECT_FALSE(TanuEmblemRenderer::pngData(TanuAppIdentity::tanuPDF, ImageSurface::maxSide + 1));
}

TEST(TanuEmblemTone, Paints)
{
    const TanuEmblemTone& glass = TanuEmblemTone::whiteGlass();
    const TanuEmblemTone flat = TanuEmblemTone::flatLight({0.2, 0.3, 0.4, 1}, {1, 0.5, 0, 1});
    EXPECT_EQ(glass.primaryColor, (TanuColor{1, 1, 1, 0.98}));
    EXPECT_EQ(glass.accentColor, (TanuColor{1, 1, 1, 0.72}));
    using F = TanuFlatPaint;
    using T = const TanuEmblemTone&;
    const TanuColor paper = TanuEmblemTone::paperColor;
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers and each
        // row can be run against both tones.
        F (*paint)(T);
        F glass, flat;
    };
    // On glass a cut-out is strengthened by 1.15 and held between 0.55 and 1: 0.55 becomes 0.6325,
    // 0.2 would be 0.23 and is raised to 0.55, and 0.95 would be 1.0925 and is held at 1. In flat
    // it is paper colour with the alpha as given. The primaryAlpha and accentAlpha paints replace
    // the tone's own alpha instead of multiplying it.
    const Case cases[] = {
        {"primary", [](T t) { return t.primary(); }, F::color({1, 1, 1, 0.98}), F::color({0.2, 0.3, 0.4, 1})},
        {"mid", [](T t) { return t.mid(); }, F::color({1, 1, 1, 0.46}), F::color({0.2, 0.3, 0.4, 0.46})},
        {"soft", [](T t) { return t.soft(); }, F::color({1, 1, 1, 0.16}), F::color({0.2, 0.3, 0.4, 0.11})},
        {"stroke", [](T t) { return t.stroke(); }, F::color({1, 1, 1, 0.42}), F::color({0.2, 0.3, 0.4, 0.28})},
        {"primaryAlpha", [](T t) { return t.primaryAlpha(0.3); }, F::color({1, 1, 1, 0.3}),
         F::color({0.2, 0.3, 0.4, 0.3})},
        {"accent", [](T t) { return t.accent(); }, F::color({1, 1, 1, 0.72}), F::color({1, 0.5, 0, 1})},
        {"accentAlpha", [](T t) { return t.accentAlpha(0.3); }, F::color({1, 1, 1, 0.3}), F::color({1, 0.5, 0, 0.3})},
        {"onPrimaryAccent", [](T t) { return t.onPrimaryAccent(); }, F::cutout(0.86), F::color({1, 0.5, 0, 1})},
        {"cutout(0.55)", [](T t) { return t.cutout(0.55); }, F::cutout(0.55 * 1.15), F::color(paper.withAlpha(0.55))},
        {"cutout(0.2)", [](T t) { return t.cutout(0.2); }, F::cutout(0.55), F::color(paper.withAlpha(0.2))},
        {"cutout(0.95)", [](T t) { return t.cutout(0.95); }, F::cutout(1), F::color(paper.withAlpha(0.95))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.paint(glass), c.glass) << c.name;
        EXPECT_EQ(c.paint(flat), c.flat) << c.name;
    }

    // A cut-out where nothing is painted stays transparent.
    ImageSurface surface(8, 8, ImageSurface::Format::argb32);
    {
        GraphicsContext context(surface);
        // Even at full strength a cut-out can just remove ink, so filling an empty surface with it
        // must leave no trace.
        F::cutout(1).apply(context);
        context.fillRect({0, 0, 8, 8});
        context.flush();
    }
    surface.flush();
    EXPECT_TRUE(isBlank(surface));
}

} // namespace
} // namespace tanu::kit
