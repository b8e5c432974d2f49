// The burn-in, the page stamps, blank and duplicate pages and the document
// information, on real PDFs written by the tests and checked with the
// renderer, the text extractor and `qpdf --check`.

#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Models/VORUdovarError.h"
#include "platform/image/ImageEncoder.h"
#include "platform/json/Json.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fmt/format.h>

using namespace tanu::core;
using namespace tanu::test;
using tanu::platform::Bitmap;
using tanu::platform::Bytes;
using tanu::platform::PdfDocument;
using tanu::platform::Rect;
using Pixel = tanu::platform::ImageSurface::Pixel;

namespace {
constexpr Pixel white{255, 255, 255, 255};

// `qpdf --check` of the bytes: empty when it passes, its report otherwise.
std::string qpdfProblems(const Bytes& bytes)
{
    auto file = makeTempDir("edit") / "out.pdf";
    writeFileBytes(file, bytes);
    auto r = runCommand("qpdf --check " + shellQuote(file.string()));
    // qpdf also exits with a non-zero code when it has only warnings, so a file that needs repair
    // fails the test too, with the report as the failure message.
    return r.exitCode == 0 ? std::string() : r.out + r.err;
}

std::string pdftotext(const Bytes& bytes, int page)
{
    auto file = makeTempDir("text") / "in.pdf";
    writeFileBytes(file, bytes);
    // pdftotext counts pages from 1, unlike PdfDocument::page, which counts from 0. The final "-"
    // sends the text to standard output.
    auto r = runCommand(fmt::format("pdftotext -f {0} -l {0} {1} -", page, shellQuote(file.string())));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

std::unique_ptr<PdfDocument> openBytes(const Bytes& bytes)
{
    auto doc = PdfDocument::open(bytes);
    EXPECT_TRUE(doc);
    return doc;
}

Bytes lockedPdf()
{
    auto dir = makeTempDir("locked");
    writeFileBytes(dir / "plain.pdf", toBytes(makeNumberedPdf(2)));
    // The user password is not empty, so a reader that opens the file without one gets a locked
    // document. With an empty user password it would open freely.
    auto r = runCommand("qpdf --encrypt user owner 256 -- " + shellQuote((dir / "plain.pdf").string()) + " " +
                        shellQuote((dir / "locked.pdf").string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return readFileBytes(dir / "locked.pdf");
}

// Two pages with an outline entry, a link and a text note on page 1, and document information.
std::string structuredPdf()
{
    TestDocument d;
    TestPage p;
    p.text = "Manual text";
    // OBJn and PAGEn stand for references to the extra objects and pages, both counted from 0.
    // OBJ2 is the form widget, listed here as an annotation and again under the form's Fields,
    // since field and widget are one object.
    p.annots = {"<< /Type /Annot /Subtype /Link /Rect [72 700 200 720] /Border [0 0 0] /Dest [PAGE1 /Fit] >>",
                "<< /Type /Annot /Subtype /Text /Rect [300 300 320 320] /Contents (Check) >>", "OBJ2"};
    d.pages = {p, TestPage{612, 792, "Second", 0, "", {}, ""}};
    d.catalog = "/Outlines OBJ0 /AcroForm << /Fields [OBJ2] >>";
    // OBJ0 and OBJ1 are the outline root and its single entry, which point at each other; OBJ2 is
    // the text field. The entry leads to PAGE1, the second page.
    d.extraObjects = {"<< /Type /Outlines /First OBJ1 /Last OBJ1 /Count 1 >>",
                      "<< /Title (Chapter two) /Parent OBJ0 /Dest [PAGE1 /Fit] >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Ada) /Rect [72 400 272 420] /P PAGE0 >>"};
    d.info = "/Title (Manual) /Author (Ayse) /Subject (Tools) /Keywords (a, b) /Creator (Writer) /Producer (Old)";
    return makePdf(d);
}

// Returns the case of the error that body raises. If nothing is thrown, the failure is recorded
// and a case is returned that no caller here expects, so the caller's comparison fails as well.
// Other exception types pass through to the test framework.
VORUdovarError::Case errorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const VORUdovarError& e) {
        return e.errorCase();
    }
    ADD_FAILURE() << "no VORUdovarError";
    return VORUdovarError::Case::noTextToAnalyze;
}
} // namespace

TEST(PDFEditCommitEngine, StampBurnsInUpperCasedInTheRootLocaleWithTheDate)
{
    Bytes source = toBytes(makeNumberedPdf(1));
    PDFEditItem stamp = editItem(PDFEditItemKind::stamp, {0.2, 0.5, 0.6, 0.2});
    // Upper-casing in the root locale turns both i and ı into a plain I, which gives "PAID IŞIK".
    // Turkish rules would give "PAİD İŞIK".
    stamp.text = "paid işık";
    stamp.includeDate = true;
    PDFEditCommitResult result = PDFEditCommitEngine::commit(source, {stamp});
    EXPECT_TRUE(result.undrawnItemIDs.empty());
    EXPECT_EQ(qpdfProblems(result.data), "");
    std::string text = pdftotext(result.data, 1);
    EXPECT_NE(text.find("PAID IŞIK"), std::string::npos) << text;
    // The stamp is added to the page's content, so the page's own line can still be extracted.
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp shows the local date as day, month and year. tm_mon counts from 0 and tm_year from
    // 1900, hence the two additions.
    std::string today = fmt::format("{:02}.{:02}.{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    EXPECT_NE(text.find(today), std::string::npos) << text;
}

TEST(PDFEditCommitEngine, EveryKindBurnsInWhereItsGeometryPutsIt)
{
    // On a page of 200 × 200 points a fraction of 0.1 is 20 points, which gives the positions of
    // the pixels checked below.
    Bytes source = toBytes(makeNumberedPdf(1, 200, 200));
    std::vector<PDFEditItem> items;
    // Covers x 68 to 148 and y 120 to 140, around the row at y 131 that is checked at the end.
    items.push_back(editItem(PDFEditItemKind::whiteout, {0.34, 0.6, 0.4, 0.1})); // covers "Page 1"
    PDFEditItem highlight = editItem(PDFEditItemKind::highlight, {0.1, 0.1, 0.3, 0.2});
    highlight.fillColor = PDFEditColor(1, 1, 0, 0.5);
    items.push_back(highlight);
    PDFEditItem disc = editItem(PDFEditItemKind::ellipse, {0.6, 0.1, 0.3, 0.3});
    disc.fillColor = PDFEditColor(0, 0, 1, 1);
    items.push_back(disc);
    PDFEditItem ink = editItem(PDFEditItemKind::ink, {0, 0, 0.1, 0.1});
    // Ink points are fractions of the page, not of the item's box: (20, 100), (100, 140), (180,
    // 100). The inner point only steers the curve, whose middle has x = 0.25 · 20 + 0.5 · 100 +
    // 0.25 · 140 = 90. The stroke is drawn over the white-out, but it peaks near y 126.7, plus 1.5
    // for half the line width, and so stays below the row at y 131.
    ink.strokes = {{{0.1, 0.5}, {0.5, 0.7}, {0.9, 0.5}}};
    ink.lineWidth = 3;
    items.push_back(ink);
    PDFEditItem text = editItem(PDFEditItemKind::text, {0.1, 0.75, 0.8, 0.1});
    text.text = "Burnt text";
    items.push_back(text);

    PDFEditCommitResult result = PDFEditCommitEngine::commit(source, items);
    EXPECT_EQ(qpdfProblems(result.data), "");
    auto doc = openBytes(result.data);
    Bitmap page = renderUpright(*doc->page(0));
    // The highlight multiplies yellow at 0.5 into white.
    Pixel yellow = pagePixel(page, 40, 30);
    EXPECT_EQ(yellow.r, 255);
    EXPECT_EQ(yellow.g, 255);
    // Yellow has no blue, so half of the white's blue remains: 127.5, which may round either way.
    EXPECT_NEAR(yellow.b, 128, 1);
    EXPECT_EQ(pagePixel(page, 150, 50), (Pixel{0, 0, 255, 255}));
    // Ink: (20, 100) through the curve's middle (90, 125) to the midpoint (140, 120).
    EXPECT_LT(pagePixel(page, 90, 125).r, 128);
    // Finding the words shows that the item was written as real text and not as a picture of it.
    std::string words = doc->page(0)->text();
    EXPECT_NE(words.find("Burnt text"), std::string::npos);
    // The white-out hides the page's own line, whose text is still there underneath.
    for (int x = 72; x < 140; ++x)
        EXPECT_EQ(pagePixel(page, x, 131), white) << x;
}

TEST(PDFEditCommitEngine, JpegImagesStayJpegInTheFile)
{
    tanu::platform::ImageSurface photo(64, 32, tanu::platform::ImageSurface::Format::rgb24);
    photo.fill({0.1, 0.6, 0.2, 1});
    PDFEditItem image = editItem(PDFEditItemKind::image, {0.1, 0.1, 0.5, 0.5});
    image.imageData = tanu::platform::ImageEncoder::encodeJpeg(photo, 0.9);
    PDFEditCommitResult result = PDFEditCommitEngine::commit(toBytes(makeNumberedPdf(1, 200, 200)), {image});
    EXPECT_EQ(qpdfProblems(result.data), "");
    std::string raw(result.data.begin(), result.data.end());
    // DCTDecode is the PDF filter for JPEG data. A stream's dictionary is not itself compressed,
    // so a plain search of the file's bytes can find the name.
    EXPECT_NE(raw.find("/DCTDecode"), std::string::npos);
    Bitmap page = renderUpright(*openBytes(result.data)->page(0));
    // 64 × 32 fitted into 100 × 100 at (20, 20): 100 × 50, y 45...95.
    Pixel green = pagePixel(page, 70, 70);
    // 0.6 · 255 = 153; the tolerance leaves room for the loss in JPEG coding.
    EXPECT_NEAR(green.g, 153, 6);
    // Inside the item's box, which starts at y 20, but below the fitted image, which starts at y
    // 45.
    EXPECT_EQ(pagePixel(page, 70, 40), white);
}

TEST(PDFEditCommitEngine, ItemsWithAbsurdDecodedValuesDrawNothingAndHarmNoOther)
{
    // Decoding stores values as given: geometry that overflows to infinity,
    // or absurd sizes, must not stop the page's other items.
    std::vector<PDFEditItem> items;
    PDFEditItem far = editItem(PDFEditItemKind::rectangle, {0, 0, 0.1, 0.1});
    // The numbers themselves are finite, but x plus width, or either of them times the page width
    // of 200, exceeds the largest double, about 1.8e308, and becomes infinite.
    far.normalizedRect = {1e308, 0, 1e308, 0.1};
    items.push_back(far);
    PDFEditItem huge = editItem(PDFEditItemKind::text, {0.1, 0.1, 0.5, 0.5});
    huge.text = "Huge";
    huge.fontSize = 1e300;
    items.push_back(huge);
    PDFEditItem wide = editItem(PDFEditItemKind::ink, {0, 0, 0.1, 0.1});
    wide.lineWidth = 1e308;
    wide.strokes = {{{0.1, 0.1}, {0.2, 0.2}}};
    items.push_back(wide);
    PDFEditItem stamp = editItem(PDFEditItemKind::stamp, {0.1, 0.1, 0.1, 0.1});
    // Here the origin is ordinary and only the far edges overflow, so a check of the origin alone
    // would let the item through.
    stamp.normalizedRect = {0.5, 0.5, 1e308, 1e308};
    items.push_back(stamp);
    // Comes after the absurd items on purpose: it covers x and y 120 to 160, so a blue pixel at
    // (140, 140) shows that drawing went on after them with a usable graphics state.
    PDFEditItem visible = editItem(PDFEditItemKind::rectangle, {0.6, 0.6, 0.2, 0.2});
    visible.fillColor = PDFEditColor(0, 0, 1, 1);
    items.push_back(visible);
    // The same rectangle on the second page shows that trouble on the first does not stop later
    // pages.
    PDFEditItem secondPage = visible;
    secondPage.pageIndex = 1;
    items.push_back(secondPage);

    PDFEditCommitResult result = PDFEditCommitEngine::commit(toBytes(makeNumberedPdf(2, 200, 200)), items);
    EXPECT_EQ(qpdfProblems(result.data), "");
    auto doc = openBytes(result.data);
    ASSERT_EQ(doc->pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Bitmap page = renderUpright(*doc->page(i));
        EXPECT_EQ(pagePixel(page, 140, 140), (Pixel{0, 0, 255, 255})) << i;
    }
}

TEST(PDFEditCommitEngine, OriginIsTheUprightBottomLeftOnRotatedAndCroppedPages)
{
    TestDocument d;
    // Seen upright, the pages measure 100 × 200, 200 × 100 and 100 × 200: a rotation of 90 or 270
    // swaps the sides, and the crop box, not the 400 × 300 media box, sets the visible size. The
    // items' fractions refer to these upright sizes.
    d.pages = {TestPage{200, 100, "", 90, "", {}, ""}, TestPage{400, 300, "", 0, "/CropBox [50 60 250 160]", {}, ""},
               TestPage{400, 300, "", 270, "/CropBox [50 60 250 160]", {}, ""}};
    Bytes source = toBytes(makePdf(d));
    std::vector<PDFEditItem> items;
    for (int i = 0; i < 3; ++i) {
        PDFEditItem corner = editItem(PDFEditItemKind::rectangle, {0, 0, 0.1, 0.1}, i);
        corner.fillColor = PDFEditColor(1, 0, 0, 1);
        corner.strokeColor = PDFEditColor(1, 0, 0, 1);
        items.push_back(corner);
    }
    PDFEditCommitResult result = PDFEditCommitEngine::commit(source, items);
    EXPECT_EQ(qpdfProblems(result.data), "");
    auto doc = openBytes(result.data);
    for (int i = 0; i < 3; ++i) {
        auto page = *doc->page(i);
        Bitmap bitmap = renderUpright(page);
        // The corner item is at least 10 points wide and high on these pages, so 3 points in from
        // the bottom left lies within it.
        EXPECT_EQ(pagePixel(bitmap, 3, 3), (Pixel{255, 0, 0, 255})) << i;
        EXPECT_EQ(pagePixel(bitmap, bitmap.width() - 3, bitmap.height() - 3), white) << i;
        // Just beyond the item, which ends at 0.1 of the width and height, so a rectangle scaled
        // by the media box would be noticed: on the second page it would be 40 × 30 and cover the
        // point (30, 15).
        EXPECT_EQ(pagePixel(bitmap, bitmap.width() * 0.15, bitmap.height() * 0.15), white) << i;
    }
    // The rotation and boxes stay as they were.
    EXPECT_EQ(doc->page(0)->rotation(), 90);
    // The PDF box lists two corners, 50 60 and 250 160, while Rect holds an origin and a size,
    // hence 200 × 100.
    EXPECT_EQ(doc->page(2)->cropBox(), (Rect{50, 60, 200, 100}));
}

TEST(PDFEditCommitEngine, KeepsStructureAndTheFourInformationFields)
{
    Bytes source = toBytes(structuredPdf());
    // The document has two pages, so index 5 is far outside and index 2, used for strayB, is the
    // first one past the end.
    PDFEditItem strayA = editItem(PDFEditItemKind::rectangle, {0.1, 0.1, 0.1, 0.1}, 5);
    PDFEditItem drawn = editItem(PDFEditItemKind::highlight, {0.1, 0.1, 0.3, 0.1}, 0);
    PDFEditItem strayB = editItem(PDFEditItemKind::note, {0.1, 0.1, 0.1, 0.1}, 2);
    PDFEditCommitResult result = PDFEditCommitEngine::commit(source, {strayA, drawn, strayB});
    // Items without a page are reported in the order of the list, and the drawn item between them
    // is left out.
    EXPECT_EQ(result.undrawnItemIDs, (std::vector<tanu::platform::Uuid>{strayA.id(), strayB.id()}));
    EXPECT_EQ(qpdfProblems(result.data), "");

    auto doc = openBytes(result.data);
    ASSERT_EQ(doc->pageCount(), 2);
    auto outline = doc->outlineRoot();
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->children.size(), 1u);
    EXPECT_EQ(outline->children[0].label, "Chapter two");
    // The index counts from 0, so the entry still leads to the second page, now that of the
    // rebuilt file.
    EXPECT_EQ(outline->children[0].destination->pageIndex, 1);
    auto annots = doc->page(0)->annotations();
    ASSERT_EQ(annots.size(), 3u);
    EXPECT_EQ(annots[0].subtype, "/Link");
    EXPECT_EQ(annots[1].contents, "Check");
    EXPECT_EQ(annots[2].subtype, "/Widget");
    auto file = makeTempDir("form") / "burnt.pdf";
    writeFileBytes(file, result.data);
    // pdfinfo names the kind of form a document has. This checks the catalog's form entry, which
    // the widget in the annotation list alone would not prove.
    EXPECT_NE(runCommand("pdfinfo " + shellQuote(file.string())).out.find("AcroForm"), std::string::npos);

    EXPECT_EQ(PDFEditCommitEngine::readMetadata(*doc), (PDFDocumentMetadata{"Manual", "Ayse", "Tools", "a, b"}));
    // Only title, author, subject and keywords are carried over. Creator is gone, and Producer may
    // be absent or new but not the source's.
    EXPECT_FALSE(doc->info("Creator"));
    EXPECT_NE(doc->info("Producer").value_or(""), "Old");

    // Items that all miss the pages still give a rebuilt file.
    PDFEditCommitResult none = PDFEditCommitEngine::commit(source, {strayA});
    // This differs from an empty item list, for which commit returns the source bytes unchanged.
    EXPECT_NE(none.data, source);
    EXPECT_EQ(openBytes(none.data)->pageCount(), 2);
    EXPECT_EQ(qpdfProblems(none.data), "");
}

TEST(PDFEditCommitEngine, EmptyListAndErrors)
{
    Bytes source = toBytes(makeNumberedPdf(2));
    EXPECT_EQ(PDFEditCommitEngine::commit(source, {}).data, source);

    PDFEditItem item = editItem(PDFEditItemKind::rectangle, {0.1, 0.1, 0.1, 0.1});
    try {
        // The item list is empty, yet the bytes are still opened first, so unreadable input raises
        // an error instead of being handed back.
        PDFEditCommitEngine::commit(toBytes("not a pdf"), {});
        ADD_FAILURE();
    } catch (const VORUdovarError& e) {
        EXPECT_EQ(e.errorCase(), VORUdovarError::Case::failedToLoadDocument);
        EXPECT_EQ(e.text(), "PDF");
    }
    // A locked document is refused before an empty item list is noticed.
    Bytes locked = lockedPdf();
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::commit(locked, {}); }), VORUdovarError::Case::documentLocked);
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::applyPageStamps(locked, "W", 0.5, {}, {}, true); }),
              VORUdovarError::Case::documentLocked);
    Bytes empty = toBytes(makePdf(TestDocument{}));
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::commit(empty, {item}); }), VORUdovarError::Case::emptyDocument);
    // Nothing is asked to be stamped here, and a document without pages is refused all the same.
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::applyPageStamps(empty, {}, 0, {}, {}, false); }),
              VORUdovarError::Case::emptyDocument);
}

TEST(PDFEditCommitEngine, PageStampsFooterHeaderAndPageLabels)
{
    Bytes source = toBytes(structuredPdf());
    Bytes twelve = toBytes(makeNumberedPdf(12));
    Bytes stamped =
        PDFEditCommitEngine::applyPageStamps(twelve, {}, 0.5, std::string(" \n "), std::string(" F "), true);
    EXPECT_EQ(qpdfProblems(stamped), "");
    auto doc = openBytes(stamped);
    ASSERT_EQ(doc->pageCount(), 12);
    // Index 2 is the third page, and its label counts from 1, hence 3 / 12.
    std::string third = doc->page(2)->text();
    // (The extractor folds the two blanks on each side of the dot into one.)
    EXPECT_NE(third.find("F \u00B7 3 / 12"), std::string::npos) << third;

    // Page numbers alone; a header; nothing at all still rebuilds every page.
    Bytes numbers = PDFEditCommitEngine::applyPageStamps(twelve, {}, 0.5, std::string("Head"), std::string("  "), true);
    std::string first = openBytes(numbers)->page(0)->text();
    EXPECT_NE(first.find("1 / 12"), std::string::npos) << first;
    // A footer of blanks counts as none, so the number stands alone without the dot that would
    // join them.
    EXPECT_EQ(first.find("\u00B7"), std::string::npos) << first;
    EXPECT_NE(first.find("Head"), std::string::npos) << first;
    Bytes plain = PDFEditCommitEngine::applyPageStamps(twelve, std::string(" "), 1, {}, std::string(" "), false);
    EXPECT_EQ(openBytes(plain)->pageCount(), 12);
    EXPECT_EQ(qpdfProblems(plain), "");

    // The source's structure survives a page stamp too.
    Bytes marked = PDFEditCommitEngine::applyPageStamps(source, std::string("DRAFT"), 0.3, {}, {}, true);
    EXPECT_EQ(qpdfProblems(marked), "");
    auto markedDoc = openBytes(marked);
    EXPECT_TRUE(markedDoc->outlineRoot());
    EXPECT_EQ(markedDoc->page(0)->annotations().size(), 3u);
    EXPECT_EQ(markedDoc->info("Title"), "Manual");
    EXPECT_FALSE(markedDoc->info("Creator"));
}

TEST(PDFEditCommitEngine, WatermarkSizeFollowsThePageWidthAndItsAlphaIsLimited)
{
    // One "I" per page: its ink box grows with the font size min(max(0.09 W, 24), 72).
    auto inkHeight = [](double width, double opacity, int* darkest) {
        TestDocument d;
        d.pages = {TestPage{width, 400, "", 0, "", {}, ""}};
        Bytes out = PDFEditCommitEngine::applyPageStamps(toBytes(makePdf(d)), std::string("I"), opacity, {}, {}, false);
        auto doc = PdfDocument::open(out);
        Bitmap bitmap = renderUpright(*doc->page(0));
        int top = -1, bottom = -1;
        *darkest = 255;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                int r = bitmap.surface().pixel(x, y).r;
                *darkest = std::min(*darkest, r);
                // Values from 252 up count as paper, which leaves out the faintest edge pixels.
                // top keeps the first row found, while bottom moves on with each later one.
                if (r < 252) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
        return bottom - top + 1;
    };
    int darkest = 0;
    // 0.09 · 200 = 18, raised to the minimum of 24.
    double small = inkHeight(200, 1, &darkest); // 24
    // Opacity 1 is limited to 0.75: grey 0.45 at 0.75 over white.
    EXPECT_NEAR(darkest, 150, 3);
    double a4 = inkHeight(595.28, 1, &darkest);  // 53.5752
    double large = inkHeight(1000, 1, &darkest); // 72 (90 limited)
    // Differences cancel the anti-aliased edge: (72 − 24) / (53.5752 − 24).
    EXPECT_NEAR((large - small) / (a4 - small), 48 / 29.5752, 0.06);
    // The ratio above would stay the same if the three heights shrank together, so this sets a
    // lower bound for the size itself.
    EXPECT_GT(small, 14);
    inkHeight(1200, 0, &darkest); // 0 is raised to 0.04
    // 255 · (1 − 0.04 · 0.55) is about 249, so even an opacity of 0 leaves a faint mark.
    EXPECT_NEAR(darkest, 249, 2);
}

TEST(PDFEditCommitEngine, BlankAndDuplicatePages)
{
    auto doc = PdfDocument::open(toBytes(makeNumberedPdf(3)));
    // An index below 0 is taken as 0, and both sides of the size are raised to 72 points, so 50 ×
    // 30 becomes 72 × 72.
    PDFEditCommitEngine::insertBlankPage(*doc, -5, {50, 30});
    ASSERT_EQ(doc->pageCount(), 4);
    EXPECT_EQ(doc->page(0)->mediaBox(), (Rect{0, 0, 72, 72}));
    EXPECT_EQ(doc->page(1)->text().substr(0, 6), "Page 1");
    // An index past the end appends the page: with four pages before the call, 99 puts it at index
    // 4.
    PDFEditCommitEngine::insertBlankPage(*doc, 99, {595.28, 841.89});
    ASSERT_EQ(doc->pageCount(), 5);
    EXPECT_NEAR(doc->page(4)->mediaBox().width, 595.28, 0.01);
    Bitmap blank = renderUpright(*doc->page(0));
    EXPECT_EQ(blank.surface().pixel(36, 36), white);

    // Index 1 holds "Page 1", since the blank page went in before it. The copy lands directly
    // after its original, at 2, and "Page 2" moves on to 3.
    PDFEditCommitEngine::duplicatePage(*doc, 1);
    ASSERT_EQ(doc->pageCount(), 6);
    EXPECT_EQ(doc->page(2)->text(), doc->page(1)->text());
    EXPECT_EQ(doc->page(3)->text().substr(0, 6), "Page 2");
    try {
        // With six pages, index 6 is the first one past the end. Unlike insertBlankPage,
        // duplicatePage does not bring the index into range but raises an error that carries the
        // index and the page count.
        PDFEditCommitEngine::duplicatePage(*doc, 6);
        ADD_FAILURE();
    } catch (const VORUdovarError& e) {
        EXPECT_EQ(e.errorCase(), VORUdovarError::Case::invalidPageIndex);
        EXPECT_EQ(e.pageIndex(), 6);
        EXPECT_EQ(e.pageCount(), 6);
    }
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::duplicatePage(*doc, -1); }), VORUdovarError::Case::invalidPageIndex);
    EXPECT_EQ(qpdfProblems(doc->bytes()), "");

    auto locked = PdfDocument::open(lockedPdf());
    ASSERT_TRUE(locked->isLocked());
    // Index 0 and the size are both valid, so the lock is the only ground for refusal.
    EXPECT_EQ(errorOf([&] {
                  PDFEditCommitEngine::insertBlankPage(*locked, 0, {100, 100});
              }),
              VORUdovarError::Case::documentLocked);
    EXPECT_EQ(errorOf([&] { PDFEditCommitEngine::duplicatePage(*locked, 0); }), VORUdovarError::Case::documentLocked);
}

TEST(PDFEditCommitEngine, DuplicatedPageHasAnnotationsAndFieldsOfItsOwn)
{
    auto doc = PdfDocument::open(toBytes(structuredPdf()));
    PDFEditCommitEngine::duplicatePage(*doc, 0);
    ASSERT_EQ(doc->pageCount(), 3);
    EXPECT_EQ(doc->page(1)->annotations().size(), 3u);
    Bytes bytes = doc->bytes();
    EXPECT_EQ(qpdfProblems(bytes), "");
    auto file = makeTempDir("dup") / "dup.pdf";
    writeFileBytes(file, bytes);
    // qpdf lists the form's fields as JSON, with the widget object and the page, counted from 1,
    // on which it sits.
    auto r = runCommand("qpdf --json --json-key=acroform " + shellQuote(file.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto fields = tanu::platform::Json::parse(r.out)["acroform"]["fields"].asArray();
    // The copied widget must also be entered in the form's field list. Otherwise the second page
    // would show a widget that the form does not know, and only one field would be listed.
    ASSERT_EQ(fields.size(), 2u);
    // One widget on each page, each its own object.
    EXPECT_NE(fields[0]["annotation"]["object"], fields[1]["annotation"]["object"]);
    EXPECT_EQ(fields[0]["pageposfrom1"].asInt(), 1);
    EXPECT_EQ(fields[1]["pageposfrom1"].asInt(), 2);
}

TEST(PDFEditCommitEngine, DocumentInformationReadAndWritten)
{
    auto doc = PdfDocument::open(toBytes(structuredPdf()));
    EXPECT_EQ(PDFEditCommitEngine::readMetadata(*doc), (PDFDocumentMetadata{"Manual", "Ayse", "Tools", "a, b"}));
    // Keywords are split at commas, trimmed and joined again without the empty pieces: "alpha,
    // beta,, gamma ," has five pieces, of which three remain.
    PDFEditCommitEngine::updateMetadata(*doc, {"", "Zeynep Ş", "Sub", "alpha, beta,, gamma ,"});
    // Reading from the saved bytes checks what was written to the file, not just what the open
    // document holds in memory.
    auto reopened = PdfDocument::open(doc->bytes());
    EXPECT_EQ(PDFEditCommitEngine::readMetadata(*reopened),
              (PDFDocumentMetadata{"", "Zeynep Ş", "Sub", "alpha, beta, gamma"}));
    EXPECT_EQ(reopened->info("Title"), "");         // stored empty, not removed
    EXPECT_EQ(reopened->info("Creator"), "Writer"); // other entries kept

    // A later burn-in carries no empty title.
    PDFEditCommitResult burnt =
        PDFEditCommitEngine::commit(doc->bytes(), {editItem(PDFEditItemKind::rectangle, {0.1, 0.1, 0.1, 0.1})});
    auto rebuilt = PdfDocument::open(burnt.data);
    EXPECT_FALSE(rebuilt->info("Title"));
    EXPECT_EQ(rebuilt->info("Keywords"), "alpha, beta, gamma");
}
