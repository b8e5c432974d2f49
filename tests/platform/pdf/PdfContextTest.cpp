/*
 * Writes PDFs with PdfContext, opens the bytes again with PdfDocument and compares page boxes,
 * information entries, text and rendered pixels. A page is made by beginPage(), then drawn on
 * through context(), drawPage() or drawJpeg(), and close() hands over the finished bytes. Page
 * space is y-up while pixel rows count from the top, so the bitmaps are flipped by their height
 * before a page is drawn into them. Where JPEG data should be stored unchanged, the output is
 * searched for its bytes.
 */
#include "platform/pdf/PdfContext.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/Image.h"
#include "platform/image/ImageEncoder.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tanu::platform;
using namespace tanu::test;

namespace {
// qpdf exits with 0 only when it finds neither errors nor warnings, so a mere warning fails the
// check too.
bool qpdfCheckPasses(const std::vector<uint8_t>& bytes)
{
    auto file = makeTempDir("chk") / "out.pdf";
    writeFileBytes(file, bytes);
    return runCommand("qpdf --check " + shellQuote(file.string())).exitCode == 0;
}

std::string trimmed(std::string t)
{
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    return t;
}
} // namespace

TEST(PdfContext, PagesHaveTheirOwnMediaBoxesAndExactInformation)
{
    PdfContext::Info info;
    info.entries = {{"Title", "Rapor — ğ"}, {"Author", ""}};
    // With this off the file holds just the entries given, and the empty Author is still written
    // as a key.
    info.keepProducerAndDates = false;
    PdfContext pdf(info);
    pdf.beginPage({0, 0, 300, 200});
    pdf.context().setFillColor({1, 0, 0, 1});
    pdf.context().fillRect({0, 0, 10, 10});
    pdf.beginPage({0, 0, 100, 400}); // ends the first page
    pdf.endPage();
    auto bytes = pdf.close();
    EXPECT_TRUE(qpdfCheckPasses(bytes));
    auto doc = PdfDocument::open(bytes);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->page(0)->mediaBox(), (Rect{0, 0, 300, 200}));
    EXPECT_EQ(doc->page(1)->mediaBox(), (Rect{0, 0, 100, 400}));
    auto keys = doc->infoKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Author", "Title"}));
    EXPECT_EQ(doc->info("Title"), "Rapor — ğ");
    EXPECT_EQ(doc->info("Author"), "");

    // y-up page space: the red square sits at the bottom left.
    Bitmap bitmap(300, 200);
    bitmap.context().flipVertically(200);
    doc->page(0)->drawUpright(bitmap.context());
    // The square covers y 0 to 10, which is rows 190 to 199 after the flip by 200.
    EXPECT_EQ(bitmap.surface().pixel(2, 197), (ImageSurface::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(bitmap.surface().pixel(2, 2), (ImageSurface::Pixel{255, 255, 255, 255}));
}

TEST(PdfContext, DefaultInformationKeepsProducerAndEmptyContextGivesEmptyPdf)
{
    PdfContext withPage;
    withPage.beginPage({0, 0, 50, 50});
    // close() is called while the page is still open, and the result still has to be a readable
    // file.
    auto doc = PdfDocument::open(withPage.close());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->info("Producer"));

    PdfContext none;
    auto empty = PdfDocument::open(none.close());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageCount(), 0);
    // A context can be closed once; the second call throws instead of giving the bytes again.
    EXPECT_THROW(none.close(), GraphicsError);

    PdfContext bad;
    // A page without width is refused, and since that leaves no page open, context() throws as
    // well.
    EXPECT_THROW(bad.beginPage({0, 0, 0, 10}), GraphicsError);
    EXPECT_THROW(bad.context(), GraphicsError);
}

TEST(PdfContext, PlacesSourcePagesUprightAsVectors)
{
    TestDocument d;
    TestPage rotated;
    rotated.width = 200;
    rotated.height = 100;
    rotated.rotate = 90;
    rotated.extraEntries = "/TrimBox [0 0 50 50]"; // ignored: the crop box is what is placed
    rotated.content = "0 0 1 rg 0 0 20 20 re f BT /F1 12 Tf 50 50 Td (Vector text) Tj ET";
    TestPage cropped;
    cropped.text = "Cropped page";
    cropped.extraEntries = "/CropBox [50 600 350 750]";
    d.pages = {rotated, cropped};
    auto source = PdfDocument::open(toBytes(makePdf(d)));
    ASSERT_TRUE(source);

    PdfContext pdf;
    for (int i = 0; i < source->pageCount(); ++i) {
        auto page = *source->page(i);
        // A 200 by 100 page turned by 90 degrees comes out as 100 by 200, so the new page is sized
        // to what is seen.
        Size size = page.uprightSize();
        pdf.beginPage({0, 0, size.width, size.height});
        pdf.drawPage(page);
        // Overlay on top of the placed page.
        pdf.context().setFillColor({0, 1, 0, 1});
        pdf.context().fillRect({size.width - 10, 0, 10, 10});
        pdf.endPage();
    }
    // The same page placed twice, shifted.
    pdf.beginPage({0, 0, 100, 200});
    // The blue square would lie at x 0 to 20 of the upright page; shifted by 50 it falls wholly
    // left of the page, leaving white at pixel (5, 5).
    pdf.context().translate(-50, 0);
    pdf.drawPage(*source->page(0));
    auto bytes = pdf.close();
    EXPECT_TRUE(qpdfCheckPasses(bytes));

    auto out = PdfDocument::open(bytes);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->pageCount(), 3);
    auto p0 = *out->page(0);
    EXPECT_EQ(p0.mediaBox(), (Rect{0, 0, 100, 200}));
    // The turn is worked into the placed content, so the new page carries no rotation of its own.
    EXPECT_EQ(p0.rotation(), 0);
    EXPECT_EQ(trimmed(p0.text()), "Vector text");
    EXPECT_EQ(trimmed(out->page(1)->text()), "Cropped page");
    // The crop box spans 350 - 50 = 300 by 750 - 600 = 150, and its corner moves to the origin.
    EXPECT_EQ(out->page(1)->mediaBox(), (Rect{0, 0, 300, 150}));

    Bitmap bitmap(100, 200);
    bitmap.context().flipVertically(200);
    p0.drawUpright(bitmap.context());
    const auto& s = bitmap.surface();
    EXPECT_EQ(s.pixel(5, 5), (ImageSurface::Pixel{0, 0, 255, 255}));    // source corner, turned upright
    EXPECT_EQ(s.pixel(95, 195), (ImageSurface::Pixel{0, 255, 0, 255})); // overlay, bottom right
    EXPECT_EQ(s.pixel(50, 100).r, 255);

    Bitmap shifted(100, 200);
    shifted.context().flipVertically(200);
    out->page(2)->drawUpright(shifted.context());
    EXPECT_EQ(shifted.surface().pixel(5, 5), (ImageSurface::Pixel{255, 255, 255, 255}));
}

TEST(PdfContext, JpegBackedImagesKeepTheirBytes)
{
    Bitmap picture(64, 48);
    picture.context().setFillColor({0.2, 0.5, 0.8, 1});
    picture.context().fillRect({0, 0, 32, 48});
    auto jpeg = ImageEncoder::encodeJpeg(picture.surface(), 0.7);
    Image image = Image::fromJpeg(jpeg);
    ASSERT_TRUE(image.isJpegBacked());
    EXPECT_EQ(image.width(), 64);

    PdfContext pdf;
    pdf.beginPage({0, 0, 64, 48});
    // The image is handed over as a plain surface, yet its JPEG data has to reach the file
    // unchanged.
    pdf.context().drawImage(image.surface(), {0, 0, 64, 48});
    auto bytes = pdf.close();
    // Built from iterators, so zero bytes don't end the string and the whole JPEG can be found as
    // one piece.
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(std::string(jpeg.begin(), jpeg.end())), std::string::npos);
    EXPECT_NE(text.find("/DCTDecode"), std::string::npos);
}

TEST(PdfContext, PlacesJpegDataAsItIsBeneathTheDrawing)
{
    // A picture of our own with its top left quarter coloured (checks that
    // the top row stays up and left stays left), and grey and CMYK files
    // whose left half is darker than, or another colour from, their right.
    Bitmap picture(64, 48);
    picture.context().setFillColor({1, 1, 1, 1});
    picture.context().fillRect({0, 0, 64, 48});
    // These fractions times 255 round to 51, 128 and 204, the colour expected at the top left.
    picture.context().setFillColor({0.2, 0.5, 0.8, 1});
    picture.context().fillRect({0, 0, 32, 24});
    using Pixel = ImageSurface::Pixel;
    struct Case {
        const char* name;
        std::vector<uint8_t> jpeg;
        const char* colourSpace; // nullptr: the data is not placed as it is
        Pixel topLeft, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"colour",
         ImageEncoder::encodeJpeg(picture.surface(), 0.9),
         "/DeviceRGB",
         {51, 128, 204, 255},
         {255, 255, 255, 255},
         {255, 255, 255, 255}},
        {"grey",
         readFileBytes(fixturePath("images/gray.jpg")),
         "/DeviceGray",
         {40, 40, 40, 255},
         {40, 40, 40, 255},
         {200, 200, 200, 255}},
        {"cmyk",
         readFileBytes(fixturePath("images/cmyk.jpg")),
         nullptr,
         {255, 0, 0, 255},
         {255, 0, 0, 255},
         {0, 0, 255, 255}},
    };
    // JPEG loss shifts the colours a little, so each channel may differ by up to 16; alpha has to
    // match exactly.
    auto near = [](Pixel p, Pixel q) {
        return std::abs(p.r - q.r) <= 16 && std::abs(p.g - q.g) <= 16 && std::abs(p.b - q.b) <= 16 && p.a == q.a;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfContext pdf;
        pdf.beginPage({0, 0, 100, 60});
        pdf.drawJpeg(c.jpeg, {10, 10, 64, 32});
        // Drawn after the picture, so over it.
        pdf.context().setFillColor({1, 0, 0, 1});
        pdf.context().fillRect({60, 20, 30, 30});
        auto bytes = pdf.close();
        EXPECT_TRUE(qpdfCheckPasses(bytes));
        std::string text(bytes.begin(), bytes.end());
        if (c.colourSpace) {
            EXPECT_NE(text.find(std::string(c.jpeg.begin(), c.jpeg.end())), std::string::npos);
            EXPECT_NE(text.find(c.colourSpace), std::string::npos);
        }

        auto out = PdfDocument::open(bytes);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->pageCount(), 1);
        Bitmap shown(100, 60);
        shown.context().flipVertically(60);
        out->page(0)->drawUpright(shown.context());
        const auto& s = shown.surface();
        // The picture covers x 10…74 and rows 18…50 (rows count down from the top).
        EXPECT_TRUE(near(s.pixel(20, 24), c.topLeft));
        // The coloured quarter reaches x 42 and row 34, so this point is already white in the
        // colour case.
        EXPECT_TRUE(near(s.pixel(20, 46), c.bottomLeft));
        EXPECT_TRUE(near(s.pixel(55, 46), c.bottomRight));
        EXPECT_EQ(s.pixel(5, 5), (Pixel{255, 255, 255, 255}));
        // The red square covers x 60 to 90 and rows 10 to 40, so this point lies on both and shows
        // which was drawn last.
        EXPECT_EQ(s.pixel(70, 30), (Pixel{255, 0, 0, 255}));
    }
    PdfContext pdf;
    pdf.beginPage({0, 0, 10, 10});
    // Data that breaks off after eight bytes, before any picture, is refused.
    EXPECT_THROW(pdf.drawJpeg({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'}, {0, 0, 10, 10}), GraphicsError);
}
