/*
 * Stamps and crops generated PDFs through the engine, reopens the returned bytes and measures the
 * result by its text, the boxes of found text and the crop boxes. Stamp margins are in points,
 * crop margins in percent of the page side. Source documents are used for several calls in a row,
 * so the engine has to leave them as they were.
 */
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "support/EngineErrors.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::core;
using namespace tanu::test;
using tanu::platform::PdfDocument;
using tanu::platform::Rect;

namespace {

std::unique_ptr<PdfDocument> numbered(int pages, double width = 612, double height = 792)
{
    return PdfDocument::open(toBytes(makeNumberedPdf(pages, width, height)));
}

// The closing 24 is the stamp's distance from the page edge in points, on which the corner checks
// rely. With the defaults a stamp is the prefix followed by 000001.
PDFBatesConfig config(std::string prefix, PDFBatesPosition position, std::string suffix = "", int64_t start = 1,
                      int64_t digits = 6)
{
    return PDFBatesConfig(std::move(prefix), std::move(suffix), start, digits, position, 10, 24);
}

} // namespace

TEST(PDFBatesCropAndOutlineEngineTest, BatesStampsFollowThePageIndex)
{
    auto document = numbered(3);
    auto stamped = PdfDocument::open(PDFBatesCropAndOutlineEngine::applyBatesNumbering(
        *document, config("P-", PDFBatesPosition::bottomRight, "-S", 7, 4)));
    ASSERT_TRUE(stamped);
    ASSERT_EQ(stamped->pageCount(), 3);
    // Start 7 with four digits gives P-0007-S, P-0008-S and P-0009-S; the fixed "P-000" holds only
    // while the number has one digit.
    for (int i = 0; i < 3; ++i) {
        std::string text = stamped->page(i)->text();
        EXPECT_NE(text.find("P-000" + std::to_string(7 + i) + "-S"), std::string::npos) << text;
        EXPECT_NE(text.find("Page " + std::to_string(i + 1)), std::string::npos) << text;
    }
    EXPECT_TRUE(stamped->infoKeys().empty());
    EXPECT_EQ(document->page(0)->text().find("P-"), std::string::npos); // the source is not changed
}

TEST(PDFBatesCropAndOutlineEngineTest, BatesCornersKeepTheirMargins)
{
    struct Case {
        PDFBatesPosition position;
        bool right, top;
    };
    const Case cases[] = {{PDFBatesPosition::bottomRight, true, false},
                          {PDFBatesPosition::bottomLeft, false, false},
                          {PDFBatesPosition::topRight, true, true},
                          {PDFBatesPosition::topLeft, false, true}};
    // The page is turned so that width and height differ from the stored ones: placing by the
    // unrotated 612 by 792 box would put right-hand and top stamps off by 180 points.
    TestDocument doc;
    TestPage turned;
    turned.rotate = 90; // upright 792 wide, 612 high
    doc.pages = {turned};
    auto document = PdfDocument::open(toBytes(makePdf(doc)));
    for (const auto& c : cases) {
        auto stamped =
            PdfDocument::open(PDFBatesCropAndOutlineEngine::applyBatesNumbering(*document, config("DOC-", c.position)));
        auto found = stamped->page(0)->find("DOC-000001");
        ASSERT_EQ(found.size(), 1u) << rawValue(c.position);
        const Rect& box = found[0];
        // find() measures in the upright page; the text's baseline sits on the margin.
        if (c.right)
            EXPECT_NEAR(box.maxX(), 792 - 24, 3.5) << rawValue(c.position);
        else
            EXPECT_NEAR(box.minX(), 24, 2) << rawValue(c.position);
        if (c.top)
            EXPECT_NEAR(box.maxY(), 612 - 24, 3) << rawValue(c.position);
        else
            EXPECT_NEAR(box.minY(), 24, 4) << rawValue(c.position);
    }

    // A stamp wider than the page less two margins starts at the margin.
    auto small = numbered(1, 100, 100);
    // Two margins of 24 leave 52 of the 100 points, less than this stamp needs; aligned to the
    // right it would begin left of the margin.
    auto wide = PdfDocument::open(PDFBatesCropAndOutlineEngine::applyBatesNumbering(
        *small, config("A-VERY-LONG-PREFIX-", PDFBatesPosition::bottomRight)));
    // Only the beginning is searched for, as the end of the stamp may run past the page edge.
    auto found = wide->page(0)->find("A-VERY-LONG");
    ASSERT_FALSE(found.empty());
    EXPECT_NEAR(found[0].minX(), 24, 2);
}

TEST(PDFBatesCropAndOutlineEngineTest, CroppingNarrowsTheSelectedPages)
{
    auto document = numbered(3);
    auto crop = [&](PDFCropMargins margins, std::optional<std::string> range) {
        return PdfDocument::open(PDFBatesCropAndOutlineEngine::cropPages(*document, margins, range));
    };
    auto same = crop(PDFCropMargins(0, 0, 0, 0), std::nullopt);
    EXPECT_EQ(same->page(1)->cropBox(), (Rect{0, 0, 612, 792}));

    // The margins are top, bottom, left and right: x is 5% of 612 = 30.6, y is 20% of 792 = 158.4
    // up from the lower edge, and 100 - 5 - 15 = 80% of the width and 100 - 10 - 20 = 70% of the
    // height remain.
    auto second = crop(PDFCropMargins(10, 20, 5, 15), "2");
    ASSERT_EQ(second->pageCount(), 3);
    EXPECT_EQ(second->page(0)->cropBox(), (Rect{0, 0, 612, 792}));
    Rect box = second->page(1)->cropBox();
    EXPECT_NEAR(box.x, 30.6, 1e-9);
    EXPECT_NEAR(box.y, 158.4, 1e-9);
    EXPECT_NEAR(box.width, 612 * 0.8, 1e-9);
    EXPECT_NEAR(box.height, 792 * 0.7, 1e-9);
    EXPECT_EQ(second->page(2)->cropBox(), (Rect{0, 0, 612, 792}));

    // A range of blanks counts as no range, so the three pages are cropped.
    auto blankRange = crop(PDFCropMargins(10, 0, 0, 0), " \n ");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(blankRange->page(i)->cropBox().height, 792 * 0.9, 1e-9);

    // Each side keeps at least 36 points.
    auto tiny = numbered(1, 100, 100);
    // Margins of 35% would leave 30 of 100 points, so both sides are raised to 36.
    auto floor = PdfDocument::open(PDFBatesCropAndOutlineEngine::cropPages(*tiny, PDFCropMargins(35, 35, 35, 35), {}));
    EXPECT_EQ(floor->page(0)->cropBox().size(), (tanu::platform::Size{36, 36}));
    // Also on a page so small that the kept box reaches past its edges.
    auto smaller = numbered(1, 40, 40);
    auto past =
        PdfDocument::open(PDFBatesCropAndOutlineEngine::cropPages(*smaller, PDFCropMargins(35, 35, 35, 35), {}));
    // The origin stays at 35% of 40 = 14 while the side grows from 12 to 36, so the box ends at
    // 50.
    EXPECT_EQ(past->page(0)->cropBox(), (Rect{14, 14, 36, 36}));

    // The range is trimmed before it is reported, so the error names 9 without its blanks.
    tanu::test::expectEngineError([&] { crop(PDFCropMargins(5, 5, 5, 5), " 9 "); },
                                  VORUdovarError::invalidPageRange("9"));
}

TEST(PDFBatesCropAndOutlineEngineTest, RefusesLockedAndEmptyDocuments)
{
    auto plain = numbered(1);
    // Opened again without a password, the encrypted copy stays locked.
    auto locked = PdfDocument::open(plain->bytes(tanu::platform::PdfWriteOptions::encrypted("pw", "pw")));
    auto empty = PdfDocument::createEmpty();
    auto bates = config("X", PDFBatesPosition::bottomRight);
    tanu::test::expectEngineError([&] { PDFBatesCropAndOutlineEngine::applyBatesNumbering(*locked, bates); },
                                  VORUdovarError::documentLocked());
    // The lock is tested before the range is parsed: "x" is not a page range, yet the error is
    // documentLocked.
    tanu::test::expectEngineError(
        [&] { PDFBatesCropAndOutlineEngine::cropPages(*locked, PDFCropMargins(1, 1, 1, 1), "x"); },
        VORUdovarError::documentLocked());
    tanu::test::expectEngineError([&] { PDFBatesCropAndOutlineEngine::applyBatesNumbering(*empty, bates); },
                                  VORUdovarError::emptyDocument());
    tanu::test::expectEngineError(
        [&] { PDFBatesCropAndOutlineEngine::cropPages(*empty, PDFCropMargins(1, 1, 1, 1), {}); },
        VORUdovarError::emptyDocument());
}
