/*
 * Stamps coloured squares onto the corners of generated pages and checks, by rendering the saved
 * result, that they land where an upright reader sees those corners. Each test builds a document,
 * draws one overlay page per document page, applies the overlays, saves, reopens and probes single
 * pixels. The cases cover turned and cropped pages, the survival of outline, annotations and text,
 * and page content that ends with its graphics state still changed.
 */
#include "platform/pdf/PdfPageOverlay.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::platform;
using namespace tanu::test;

namespace {
using Pixel = ImageSurface::Pixel;
constexpr Pixel red{255, 0, 0, 255};
constexpr Pixel blue{0, 0, 255, 255};
constexpr Pixel white{255, 255, 255, 255};

// `qpdf --check` of the bytes: empty when it passes, its report otherwise.
std::string qpdfCheckFailure(const std::vector<uint8_t>& bytes)
{
    auto file = makeTempDir("overlay") / "checked.pdf";
    writeFileBytes(file, bytes);
    auto r = runCommand("qpdf --check " + shellQuote(file.string()));
    return r.exitCode == 0 ? std::string() : r.out + r.err;
}

// An overlay page per document page: red 20×20 at the upright bottom-left
// corner, blue 10×10 at the upright top-right corner.
std::vector<uint8_t> cornerOverlays(const PdfDocument& doc, std::vector<PdfPageOverlay>& placements)
{
    PdfContext context;
    for (int i = 0; i < doc.pageCount(); ++i) {
        Size s = doc.page(i)->uprightSize();
        // The overlay takes the upright size, so a 200 by 100 page turned by 90 gets an overlay
        // 100 wide and 200 high.
        context.beginPage({0, 0, s.width, s.height});
        GraphicsContext& ctx = context.context();
        ctx.setFillColor({1, 0, 0, 1});
        ctx.fillRect({0, 0, 20, 20});
        ctx.setFillColor({0, 0, 1, 1});
        ctx.fillRect({s.width - 10, s.height - 10, 10, 10});
        context.endPage();
        placements.push_back({i, i});
    }
    return context.close();
}

// The page rendered upright at one pixel per point.
Bitmap renderUpright(const PdfPage& page)
{
    Size s = page.uprightSize();
    Bitmap bitmap(static_cast<int>(s.width), static_cast<int>(s.height));
    // The surface counts rows from the top and the page counts from its bottom, so without the
    // flip the picture would be upside down and the red square would appear at the top.
    bitmap.context().flipVertically(s.height);
    page.drawUpright(bitmap.context());
    return bitmap;
}
} // namespace

TEST(PdfPageOverlay, LandsInUprightSpaceOnRotatedAndOffsetPages)
{
    TestDocument d;
    // Content in the page's own space: a grey bar across its own bottom edge.
    const std::string content = "0.5 g 0 0 1000 5 re f";
    // The crop boxes are 200 by 100 as well, but start at (50, 60), so an overlay placed from the
    // media box's corner would be shifted.
    d.pages = {
        {200, 100, "", 0, "", {}, content},
        {200, 100, "", 90, "", {}, content},
        {200, 100, "", 180, "", {}, content},
        {200, 100, "", 270, "", {}, content},
        {400, 300, "", 0, "/CropBox [50 60 250 160]", {}, content},
        {400, 300, "", 90, "/CropBox [50 60 250 160]", {}, content},
        {400, 300, "", 270, "/CropBox [50 60 250 160]", {}, content},
    };
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    ASSERT_TRUE(doc);
    std::vector<PdfPageOverlay> placements;
    auto overlay = cornerOverlays(*doc, placements);
    applyPageOverlays(*doc, overlay, placements);
    auto bytes = doc->bytes();
    EXPECT_EQ(qpdfCheckFailure(bytes), "");

    auto reopened = PdfDocument::open(bytes);
    ASSERT_EQ(reopened->pageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        PdfPage page = *reopened->page(i);
        // The page has to keep its own rotation; turning the page content instead would also pass
        // the pixel checks below.
        EXPECT_EQ(page.rotation(), doc->page(i)->rotation()) << i;
        Bitmap bitmap = renderUpright(page);
        const ImageSurface& s = bitmap.surface();
        int w = s.width(), h = s.height();
        // On a 200 by 100 page the probes are (10, 90) in the red square, (195, 4) in the blue
        // one, (25, 75) just outside the red and (100, 50) in the middle. On the uncropped page
        // turned by 180 the grey bar fills the top five rows, so blue at row 4 also shows that the
        // overlay lies above the content.
        EXPECT_EQ(s.pixel(10, h - 10), red) << "page " << i;
        EXPECT_EQ(s.pixel(w - 5, 4), blue) << "page " << i;
        EXPECT_EQ(s.pixel(25, h - 25), white) << "page " << i;
        EXPECT_EQ(s.pixel(w / 2, h / 2), white) << "page " << i;
    }
}

TEST(PdfPageOverlay, KeepsOutlineAnnotationsAndInheritedResources)
{
    TestDocument d;
    TestPage p;
    p.text = "Keep me";
    p.annots = {"<< /Type /Annot /Subtype /Link /Rect [10 10 60 30] /Dest [PAGE1 /Fit] >>",
                "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /Contents (Hi) >>"};
    d.pages = {p, p};
    // OBJ0 and OBJ1 stand for the entries of extraObjects, and PAGE1 for the page with index 1,
    // which is the destination expected after reopening.
    d.catalog = "/Outlines OBJ0";
    d.extraObjects = {"<< /Type /Outlines /First OBJ1 /Last OBJ1 /Count 1 >>",
                      "<< /Title (Chapter) /Parent OBJ0 /Dest [PAGE1 /Fit] >>"};
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    std::vector<PdfPageOverlay> placements;
    auto overlay = cornerOverlays(*doc, placements);
    // Out-of-range placements are skipped.
    placements.push_back({7, 0});
    placements.push_back({0, 9});
    applyPageOverlays(*doc, overlay, placements);
    auto bytes = doc->bytes();
    EXPECT_EQ(qpdfCheckFailure(bytes), "");

    auto reopened = PdfDocument::open(bytes);
    auto root = reopened->outlineRoot();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0].destination, (PdfDestination{PdfDestination::Kind::page, 1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reopened->page(i)->annotations().size(), 2u);
        EXPECT_NE(reopened->page(i)->text().find("Keep me"), std::string::npos);
        EXPECT_EQ(renderUpright(*reopened->page(i)).surface().pixel(5, 787), red);
    }

    // Overlay bytes that are no PDF raise an error, unlike a placement out of range, which is
    // passed over.
    EXPECT_THROW(applyPageOverlays(*doc, toBytes("not a pdf"), {{0, 0}}), PdfError);
}

TEST(PdfPageOverlay, ContentThatLeavesItsStateChangedCannotMoveTheOverlay)
{
    TestDocument d;
    TestPage p;
    p.width = 100;
    p.height = 100;
    // Unbalanced: a scale and a colour left in force at the end of the content.
    p.content = "q 0 1 0 rg 3 0 0 3 0 0 cm q 2 0 0 2 0 0 cm";
    d.pages = {p};
    auto doc = PdfDocument::open(toBytes(makePdf(d)));
    std::vector<PdfPageOverlay> placements;
    auto overlay = cornerOverlays(*doc, placements);
    applyPageOverlays(*doc, overlay, placements);
    auto reopened = PdfDocument::open(doc->bytes());
    Bitmap bitmap = renderUpright(*reopened->page(0));
    const ImageSurface& s = bitmap.surface();
    EXPECT_EQ(s.pixel(10, 90), red);
    // The scales left in force multiply to 6. Under them the red square would be 120 points wide
    // and would cover this pixel, which is point (30, 30) of the page; at its true size it ends at
    // 20.
    EXPECT_EQ(s.pixel(30, 70), white);
    EXPECT_EQ(s.pixel(95, 4), blue);
}
