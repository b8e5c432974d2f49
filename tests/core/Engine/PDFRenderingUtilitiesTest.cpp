/*
 * Builds small PDFs in memory, runs them through the rendering helpers and the page renderer, and
 * checks sizes, pixels, encoded bytes and error cases. Most tests go from a TestPage to PDF bytes
 * to an opened document, then rasterize a page and inspect the image. The expected numbers follow
 * from 72 points to the inch, so a 612 × 792 page drawn at 72 dpi has one pixel per point. The
 * last test ties the two halves together by requiring the renderer's encoded output to equal the
 * whole picture encoded in one go.
 */
#include "core/Engine/PDFRenderingUtilities.h"

#include "core/Engine/PDFPageRenderer.h"
#include "core/Models/VORUdovarError.h"
#include "platform/image/Image.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tanu;
using namespace tanu::core;
using namespace tanu::test;
using platform::PdfDocument;
using platform::Size;

namespace {
// The result of open is not checked here, and callers dereference page(0) directly. Where a test
// writes *onePage(...)->page(0) inside a call, the temporary document lives until that full
// expression ends, so the page must not be kept beyond it.
std::unique_ptr<PdfDocument> onePage(TestPage page)
{
    TestDocument d;
    d.pages = {page};
    return PdfDocument::open(toBytes(makePdf(d)));
}

TestPage pageWith(int rotate, const std::string& extra = "", const std::string& content = "")
{
    TestPage p;
    p.rotate = rotate;
    p.extraEntries = extra;
    p.content = content;
    return p;
}

// Turns a thrown VORUdovarError into its case so it can be compared in one line. ADD_FAILURE does
// not leave the function, so a value still has to be returned: noTextToAnalyze, which no test here
// expects. Exceptions of other types pass through.
VORUdovarError::Case errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VORUdovarError& e) {
        return e.errorCase();
    }
    ADD_FAILURE() << "no VORUdovarError";
    return VORUdovarError::Case::noTextToAnalyze;
}
} // namespace

TEST(PDFRenderingUtilities, UprightPageSize)
{
    // Quarter turns swap width and height, and angles outside 0 to 359 count by their equivalent:
    // -90 acts as 270, and 450 as 90. A crop box without width is ignored in favour of the full
    // page, while [100 100 400 300] gives 400 - 100 = 300 by 300 - 100 = 200.
    struct Case {
        int rotate;
        std::string extra;
        Size expected;
    } cases[] = {
        {0, "", {612, 792}},
        {90, "", {792, 612}},
        {270, "", {792, 612}},
        {-90, "", {792, 612}},
        {180, "", {612, 792}},
        {450, "", {792, 612}},
        {0, "/CropBox [0 0 0 300]", {612, 792}},
        {0, "/CropBox [100 100 400 300]", {300, 200}},
    };
    for (const auto& c : cases) {
        auto doc = onePage(pageWith(c.rotate, c.extra));
        EXPECT_EQ(PDFRenderingUtilities::uprightPageSize(*doc->page(0)), c.expected) << c.rotate << " " << c.extra;
    }
    // With neither a usable page box nor a usable crop box, the size becomes 1 × 1 instead of
    // zero, so later divisions and bitmaps have something to work with.
    TestPage empty;
    empty.width = 0;
    empty.height = 0;
    empty.extraEntries = "/CropBox [0 0 0 0]";
    EXPECT_EQ(PDFRenderingUtilities::uprightPageSize(*onePage(empty)->page(0)), (Size{1, 1}));
}

TEST(PDFRenderingUtilities, RasterizesUprightAtTheRequestedResolution)
{
    auto plain = onePage(pageWith(0));
    auto at72 = PDFRenderingUtilities::rasterizePage(*plain->page(0), 72);
    EXPECT_EQ(at72.image.width(), 612);
    EXPECT_EQ(at72.image.height(), 792);
    // Resolutions below 36 dpi are raised to 36: 612 × 36 / 72 = 306 pixels. NaN ends at the same
    // minimum. The point size still reports the page itself, whatever the resolution.
    auto at10 = PDFRenderingUtilities::rasterizePage(*plain->page(0), 10);
    EXPECT_EQ(at10.image.width(), 306);
    EXPECT_EQ(at10.image.height(), 396);
    EXPECT_EQ(at10.pointSize, (Size{612, 792}));
    auto atNaN = PDFRenderingUtilities::rasterizePage(*plain->page(0), std::nan(""));
    EXPECT_EQ(atNaN.image.width(), 306);
    auto at150 = PDFRenderingUtilities::rasterizePage(*plain->page(0), 150);
    EXPECT_EQ(at150.image.width(), 1275);
    EXPECT_EQ(at150.image.height(), 1650);
    // A picture for the screen is drawn at its own scale, below that least resolution too.
    const auto draw = [&](platform::GraphicsContext& g) { plain->page(0)->drawUpright(g); };
    // The scale is pixels per point: 612 × 0.1 = 61.2 gives 61, and 79.2 gives 79. A tiny scale
    // still yields one pixel, and NaN falls back to 0.5, the scale of 36 dpi.
    auto tenth = PDFRenderingUtilities::rasterizeUprightAtScale({612, 792}, 0, draw, 0.1);
    EXPECT_EQ(tenth.image.width(), 61);
    EXPECT_EQ(tenth.image.height(), 79);
    EXPECT_EQ(PDFRenderingUtilities::rasterizeUprightAtScale({612, 792}, 0, draw, 1e-6).image.width(), 1);
    EXPECT_EQ(PDFRenderingUtilities::rasterizeUprightAtScale({612, 792}, 0, draw, std::nan("")).image.width(), 306);

    // A portrait page turned a quarter comes out wide; its corner square lands top left.
    auto turned = onePage(pageWith(90, "", "0 0 1 rg 0 0 40 40 re f"));
    // The overlay must be given the size after turning, 792 × 612, or its marks would be placed
    // for the portrait page.
    Size seen{};
    auto raster = PDFRenderingUtilities::rasterizePage(*turned->page(0), 72, [&](platform::GraphicsContext& g, Size s) {
        seen = s;
        g.setFillColor({1, 0, 0, 1});
        g.fillRect({0, 0, 10, 10});
    });
    EXPECT_EQ(raster.image.width(), 792);
    EXPECT_EQ(raster.image.height(), 612);
    EXPECT_EQ(seen, (Size{792, 612}));
    // Surface rows count down from the top while the overlay draws from the bottom: row 608 of 612
    // is under 4 points above the lower edge, inside the red square. The point (400, 300) lies
    // outside both squares and shows the white background.
    const auto& s = raster.image.surface();
    EXPECT_EQ(s.pixel(20, 20), (platform::ImageSurface::Pixel{0, 0, 255, 255}));
    // The overlay's (0, 0, 10, 10) is the bottom-left corner.
    EXPECT_EQ(s.pixel(3, 608), (platform::ImageSurface::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(s.pixel(400, 300), (platform::ImageSurface::Pixel{255, 255, 255, 255}));
}

TEST(PDFRenderingUtilities, RefusesRastersOverThePixelBudget)
{
    // At 1,100 dpi the page would be 9,350 × 12,100 pixels, about 113 million, and is refused.
    // Infinity is refused in the same way, unlike NaN, which falls back to the minimum resolution.
    auto plain = onePage(pageWith(0));
    auto page = *plain->page(0);
    // 612 × 792 points at 1,000 dpi is about 93 million pixels: within the budget.
    EXPECT_EQ(errorOf([&] { (void)PDFRenderingUtilities::rasterizePage(page, 1100); }),
              VORUdovarError::Case::failedToCreatePDFContext);
    EXPECT_EQ(
        errorOf([&] { (void)PDFRenderingUtilities::rasterizePage(page, std::numeric_limits<double>::infinity()); }),
        VORUdovarError::Case::failedToCreatePDFContext);
    // This raster is only about 28 pixels high, roughly 1.1 million in total, so the pixel budget
    // alone would let it through; the separate limit on width has to catch it.
    TestPage wide;
    wide.width = 14400;
    wide.height = 10;
    // 14,400 points at 200 dpi is 40,000 pixels: wider than a bitmap can be.
    EXPECT_EQ(errorOf([&] { (void)PDFRenderingUtilities::rasterizePage(*onePage(wide)->page(0), 200); }),
              VORUdovarError::Case::failedToCreatePDFContext);
}

TEST(PDFRenderingUtilities, EncodesAndWrapsJpeg)
{
    auto raster = PDFRenderingUtilities::rasterizePage(*onePage(pageWith(0))->page(0), 36);
    const auto& surface = raster.image.surface();
    // PNG is lossless, so the quality argument must not change a single byte of the output.
    auto png = PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::png, 0.1);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::png, 1.0), png);
    // JPEG quality is clamped at both ends before encoding: 0 and 0.05 give identical bytes, and
    // so do 2 and 1.
    auto q0 = PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::jpeg, 0);
    EXPECT_EQ(PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::jpeg, 0.05), q0);
    EXPECT_EQ(PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::jpeg, 2),
              PDFRenderingUtilities::encodeImage(surface, PDFExportFormat::jpeg, 1));
    auto image = PDFRenderingUtilities::jpegBackedCGImage(q0);
    EXPECT_TRUE(image.isJpegBacked());
    EXPECT_EQ(image.width(), 306);
    EXPECT_EQ(errorOf([&] { (void)PDFRenderingUtilities::jpegBackedCGImage(png); }),
              VORUdovarError::Case::failedToEncodeImage);
}

TEST(PDFRenderingUtilities, ExtractsAllTextWithPageHeaders)
{
    TestDocument d;
    // A page without text and one that holds only spaces are both left out, yet the headers keep
    // the real page numbers, so the second text appears under page 4. Blocks are separated by an
    // empty line, with none after the last.
    TestPage one, blank, spaces, two;
    one.text = "first";
    spaces.content = "BT /F1 12 Tf 72 700 Td (   ) Tj ET";
    two.text = "second";
    d.pages = {one, blank, spaces, two};
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    EXPECT_EQ(PDFRenderingUtilities::extractAllText(*doc), "--- Page 1 ---\nfirst\n\n--- Page 4 ---\nsecond");
    TestDocument empty;
    empty.pages.resize(2);
    EXPECT_EQ(PDFRenderingUtilities::extractAllText(*PdfDocument::open(toBytes(makePdf(empty)))), "");
}

TEST(PDFPageRenderer, RendersOnePageFromBytes)
{
    auto bytes = std::make_shared<const platform::Bytes>(toBytes(makeNumberedPdf(3)));
    auto jpeg = PDFPageRenderer::renderPage(bytes, 2, 36, PDFExportFormat::jpeg, 0.8);
    auto image = platform::Image::decode(jpeg);
    EXPECT_EQ(image.width(), 306);
    // Page indexes start at zero, so with three pages index 2 is the last and index 3 is already
    // invalid. Unreadable bytes fail in the constructor, before any page is asked for.
    PDFPageRenderer renderer(bytes);
    EXPECT_EQ(renderer.pageCount(), 3);
    EXPECT_EQ(errorOf([&] { (void)renderer.rasterize(3, 72); }), VORUdovarError::Case::invalidPageIndex);
    EXPECT_EQ(errorOf([&] { PDFPageRenderer bad(std::make_shared<const platform::Bytes>(toBytes("nope"))); }),
              VORUdovarError::Case::failedToLoadDocument);
}

TEST(PDFPageRenderer, EncodesPagesBandByBandAsTheWholePictureEncodes)
{
    // Shapes, curves and text across band edges, on pages upright and
    // turned, with an overlay; a letter page is three bands at 300 dpi, one
    // at 36 and 150 dpi.
    const std::string drawing = "0.2 0.4 0.9 rg 50 40 m 560 760 l 540 770 l 40 50 l f "
                                "1 0 0 RG 9 w 306 396 m 306 496 406 596 506 596 c S "
                                "0 0.6 0 rg 100 300 m 150 600 l 200 300 l f "
                                "BT /F1 30 Tf 60 395 Td (Bands join without seams) Tj ET";
    TestDocument document;
    document.pages = {pageWith(0, "", drawing), pageWith(90, "", drawing)};
    auto bytes = std::make_shared<const platform::Bytes>(toBytes(makePdf(document)));
    PDFPageRenderer renderer(bytes);
    // The bar is placed by fractions of the size passed in, so it falls at the same relative spot
    // on the upright and the turned page.
    const PDFOverlayDraw overlay = [](platform::GraphicsContext& g, Size size) {
        g.setFillColor({0, 0, 0, 1});
        g.fillRect({size.width * 0.1, size.height * 0.45, size.width * 0.3, size.height * 0.1});
    };
    for (int page : {0, 1})
        for (double dpi : {36.0, 150.0, 300.0})
            for (auto format : {PDFExportFormat::png, PDFExportFormat::jpeg})
                for (bool withOverlay : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "page " << page << " dpi " << dpi << " png "
                                                    << (format == PDFExportFormat::png) << " overlay " << withOverlay);
                    const PDFOverlayDraw draw = withOverlay ? overlay : nullptr;
                    // The reference draws the page in one piece and encodes that. Comparing the
                    // encoded bytes, not just pixels, also requires the band encoder to make the
                    // same encoding choices, and quality and overlay must match on both sides.
                    auto whole = renderer.rasterize(page, dpi, draw);
                    EXPECT_EQ(renderer.renderEncoded(page, dpi, format, 0.85, draw),
                              PDFRenderingUtilities::encodeImage(whole.image.surface(), format, 0.85));
                }
    EXPECT_EQ(errorOf([&] { (void)renderer.renderEncoded(2, 72, PDFExportFormat::png, 1); }),
              VORUdovarError::Case::invalidPageIndex);
}
