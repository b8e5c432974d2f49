/*
 * Checks that TrueRedactionService removes content instead of covering it. A page with a region is
 * replaced by a single picture with black boxes, while the other pages keep their text as vector
 * content unless flattening is asked for. The tests build small PDFs, redact them, and search the
 * result with the project's own reader, with pdftotext, mutool and pdfimages, and with qpdf for
 * leftovers in the raw objects. Regions use zero-based pages and fractions of the upright page,
 * with y measured from the bottom.
 */
#include "core/Security/TrueRedactionService.h"

#include "../OCR/OcrTestDocuments.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Localization/TanuLanguage.h"
#include "platform/pdf/PdfDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace tanu;
using core::RedactionRegion;
using core::TrueRedactionService;
using core::VORUdovarError;

namespace {

// Each call makes its own directory, so one test can keep several results although they share the
// name out.pdf.
std::filesystem::path writeTemp(const platform::Bytes& bytes)
{
    auto path = test::makeTempDir("redact") / "out.pdf";
    test::writeFileBytes(path, bytes);
    return path;
}

// For commands that must succeed. A failure is recorded together with the command and its error
// output, and the test goes on with whatever was printed.
std::string run(const std::string& command)
{
    auto result = test::runCommand(command);
    EXPECT_EQ(result.exitCode, 0) << command << "\n" << result.err;
    return result.out;
}

// Page numbers (1-based) that `pdfimages -list` shows an image on.
std::vector<int> pagesWithImages(const std::filesystem::path& file)
{
    std::vector<int> pages;
    std::istringstream lines(run("pdfimages -list " + test::shellQuote(file.string())));
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        // A row starts with page number, image number and type. The pattern skips the two heading
        // lines and rows of other types such as masks. A page is listed once per image, so the
        // result {2} means exactly one image, on page 2.
        if (std::regex_search(line, m, std::regex(R"(^\s*(\d+)\s+\d+\s+image)")))
            pages.push_back(std::stoi(m[1]));
    }
    return pages;
}

// Counts image objects in the whole file, even those that no page draws. The QDF form without
// object streams writes each dictionary as plain text, which makes a simple search possible.
int countImageObjects(const std::filesystem::path& file)
{
    const std::string qdf = run("qpdf --qdf --object-streams=disable " + test::shellQuote(file.string()) + " -");
    int count = 0;
    for (size_t at = qdf.find("/Subtype /Image"); at != std::string::npos; at = qdf.find("/Subtype /Image", at + 1))
        ++count;
    return count;
}

// The id plays no part in these tests, so a random one will do.
RedactionRegion region(std::int64_t page, platform::Rect rect)
{
    return {platform::Uuid::random(), page, rect};
}

// Three letter-size pages with one 18-point line each, baseline at 700.
std::string threePages()
{
    return test::makeTextPdf({test::textPage({{"Public alpha notes", 72, 700}}),
                              test::textPage({{"Secret bravo figures", 72, 700}}),
                              test::textPage({{"Public charlie notes", 72, 700}})});
}

// The box over "Secret bravo" on page 2: x 72...260, y 690...720 points.
const platform::Rect secretBox{72.0 / 612, 690.0 / 792, 188.0 / 612, 30.0 / 792};

} // namespace

TEST(TrueRedactionService, RedactedPageBecomesOnePictureAndOthersStayVector)
{
    // Index 1 is the second page. The false at the end leaves pages without a region as they are.
    auto bytes = TrueRedactionService::redact(test::toBytes(threePages()), {region(1, secretBox)}, 150, 0.9, false);
    auto file = writeTemp(bytes);
    const std::string path = test::shellQuote(file.string());

    // The whole page loses its text, not just the words under the box, because the page is now a
    // picture.
    const std::string page2 = run("pdftotext -f 2 -l 2 " + path + " -");
    EXPECT_EQ(page2.find("Secret"), std::string::npos) << page2;
    EXPECT_EQ(page2.find("bravo"), std::string::npos) << page2;
    auto mutool = test::runCommand("mutool draw -q -F txt -o - " + path + " 2 2>/dev/null");
    EXPECT_EQ(mutool.out.find("bravo"), std::string::npos) << mutool.out;
    EXPECT_NE(run("pdftotext -f 1 -l 1 " + path + " -").find("Public alpha notes"), std::string::npos);
    EXPECT_NE(run("pdftotext -f 3 -l 3 " + path + " -").find("Public charlie notes"), std::string::npos);
    // Page 2 has one picture, and pages 1 and 3 were not turned into pictures along the way.
    EXPECT_EQ(pagesWithImages(file), std::vector<int>{2});

    auto output = platform::PdfDocument::open(bytes);
    ASSERT_TRUE(output);
    ASSERT_EQ(output->pageCount(), 3);
    // The project's own reader and its search must agree with the outside tools that the text is
    // gone.
    EXPECT_EQ(output->page(1)->text(), "");
    EXPECT_TRUE(output->page(1)->find("bravo").empty());
    EXPECT_FALSE(output->page(2)->find("charlie").empty());
    // The document information is left out of the result too, since a title or subject could
    // repeat what was removed.
    EXPECT_TRUE(output->infoKeys().empty());

    // The box's whole area is black in a render; the page around it is not.
    auto raster = core::PDFRenderingUtilities::rasterizePage(*output->page(1), 72);
    const auto& image = raster.image.surface();
    // At 72 dpi one pixel is one point, but rows count from the top: the box from y 690 to 720
    // covers rows 72 to 101.
    for (int y = 792 - 720; y < 792 - 690; ++y)
        for (int x = 72; x < 260; ++x) {
            auto p = image.pixel(x, y);
            // JPEG does not keep pure black exactly, hence the limit of 40. The assertion ends the
            // test at the first bad pixel instead of reporting up to 188 × 30 of them.
            ASSERT_TRUE(p.r < 40 && p.g < 40 && p.b < 40) << x << "," << y;
        }
    EXPECT_GT(image.pixel(300, 400).r, 200);
    EXPECT_GT(image.pixel(40, 700).r, 200);
}

TEST(TrueRedactionService, RegionsOutsideTheDocumentAndThinRegions)
{
    const auto pdf = test::toBytes(threePages());
    // Index 3 is one past the last page and -1 lies before the first. The valid region beside it
    // does not help: one bad index refuses the whole call.
    for (std::int64_t index : {3, -1}) {
        try {
            TrueRedactionService::redact(pdf, {region(0, secretBox), region(index, secretBox)}, 72, 0.9, false);
            ADD_FAILURE() << "no error for " << index;
        } catch (const VORUdovarError& e) {
            // The error carries the zero-based index as it was passed, and only its message adds
            // 1.
            EXPECT_EQ(e, VORUdovarError::invalidPageIndex(index, 3));
        }
    }
    // The sentence below is compared in English, so the language is fixed here instead of being
    // left to the environment.
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::en);
    try {
        TrueRedactionService::redact(pdf, {region(3, secretBox)}, 72, 0.9, false);
    } catch (const VORUdovarError& e) {
        EXPECT_EQ(e.errorDescription(), "Page index 4 is out of bounds (total pages: 3).");
    }

    // A region 0.0005 wide is dropped before its page index is looked at.
    auto bytes = TrueRedactionService::redact(
        pdf, {region(1, {0.2, 0.2, 0.0005, 0.5}), region(7, {0.2, 0.2, 0.0005, 0.5})}, 72, 0.9, false);
    auto file = writeTemp(bytes);
    // Both regions were dropped, so page 2 stays vector and index 7 raises no error although there
    // are only 3 pages.
    EXPECT_TRUE(pagesWithImages(file).empty());
    EXPECT_NE(run("pdftotext -f 2 -l 2 " + test::shellQuote(file.string()) + " -").find("Secret bravo"),
              std::string::npos);
}

TEST(TrueRedactionService, FlattenAllPagesAndNoRegions)
{
    const auto pdf = test::toBytes(threePages());
    // The flag alone is enough: all three pages become pictures without a single region.
    auto flat = writeTemp(TrueRedactionService::redact(pdf, {}, 72, 0.9, true));
    EXPECT_EQ(pagesWithImages(flat), (std::vector<int>{1, 2, 3}));
    // pdftotext ends each page with a form feed even when the page has no text, so these and
    // blanks are allowed.
    EXPECT_EQ(run("pdftotext " + test::shellQuote(flat.string()) + " -").find_first_not_of("\f\n "), std::string::npos);

    // With neither regions nor the flag the pages pass through with their text.
    auto vector = platform::PdfDocument::open(TrueRedactionService::redact(pdf, {}, 72, 0.9, false));
    ASSERT_TRUE(vector);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(vector->page(i)->text().empty()) << i;
}

TEST(TrueRedactionService, NothingOfARedactedPageRidesAlongWithOthers)
{
    // The page tree shares one resource dictionary holding an image that
    // only page 2 draws; page 2 also carries an annotation.
    test::PdfWriter w;
    // Numbers are reserved first because the pages name their parent before the parent's own
    // dictionary, which lists them, can be written.
    const int catalog = w.reserve(), pages = w.reserve();
    const int image = w.add(test::PdfWriter::stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
        std::string("\x10\x80\x80\x10", 4)));
    const int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int page1Content = w.add(test::PdfWriter::stream("", "BT /F1 18 Tf 72 700 Td (Public page) Tj ET"));
    const int page2Content =
        w.add(test::PdfWriter::stream("", "q 200 0 0 200 100 300 cm /Im1 Do Q BT /F1 18 Tf 72 700 Td (Hidden) Tj ET"));
    auto pageDict = [&](int content, const std::string& extra) {
        return "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents " + std::to_string(content) +
               " 0 R " + extra + " >>";
    };
    // Page 1 has no resources of its own and inherits the shared ones. Copying it together with
    // them would bring along the image that only page 2 draws.
    const int page1 = w.add(pageDict(page1Content, ""));
    const int page2 = w.add(pageDict(page2Content, "/Annots [<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] "
                                                   "/Contents (Hidden note) >>]"));
    w.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page1) + " 0 R " + std::to_string(page2) +
                     " 0 R] /Count 2 /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + std::to_string(font) +
                     " 0 R >> /XObject << /Im1 " + std::to_string(image) + " 0 R >> >> >>");
    w.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    const auto pdf = test::toBytes(w.build(catalog));

    // In points the box covers x from 61 to 245 and y from 673 to 713, which includes the word
    // "Hidden" with its baseline at 700. The image on the page lies below the box and is not
    // covered.
    auto bytes = TrueRedactionService::redact(pdf, {region(1, {0.1, 0.85, 0.3, 0.05})}, 72, 0.9, false);
    auto file = writeTemp(bytes);
    // One image object: page 2's picture. The original image is gone.
    EXPECT_EQ(countImageObjects(file), 1);
    auto output = platform::PdfDocument::open(bytes);
    ASSERT_TRUE(output);
    // The note's text would survive as page data if the annotation were carried over.
    EXPECT_TRUE(output->page(1)->annotations().empty());
    EXPECT_NE(output->page(0)->text().find("Public page"), std::string::npos);
    // QDF output has its streams uncompressed, so this search reaches the page contents as well as
    // the annotation text.
    EXPECT_EQ(run("qpdf --qdf --object-streams=disable " + test::shellQuote(file.string()) + " -").find("Hidden"),
              std::string::npos);
}

TEST(TrueRedactionService, AnnotationsOfKeptPagesStayVisible)
{
    // Page 1 carries a square annotation with a red appearance; page 2 is redacted.
    test::PdfWriter w;
    const int catalog = w.reserve(), pages = w.reserve();
    // A form that fills its 100 by 100 box with red. The page's own content is empty, so red in
    // the render can only come from this annotation.
    const int appearance = w.add(
        test::PdfWriter::stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 0 0 rg 0 0 100 100 re f"));
    const int content = w.add(test::PdfWriter::stream("", ""));
    const int page1 =
        w.add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents " + std::to_string(content) +
              " 0 R /Annots [<< /Type /Annot /Subtype /Square /Rect [100 100 "
              "200 200] /F 4 /AP << /N " +
              std::to_string(appearance) + " 0 R >> >>] >>");
    const int page2 = w.add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents " +
                            std::to_string(content) + " 0 R >>");
    w.set(pages, "<< /Type /Pages /Kids [" + std::to_string(page1) + " 0 R " + std::to_string(page2) +
                     " 0 R] /Count 2 /MediaBox [0 0 612 792] >>");
    w.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");

    auto bytes = TrueRedactionService::redact(test::toBytes(w.build(catalog)), {region(1, secretBox)}, 72, 0.9, false);
    auto output = platform::PdfDocument::open(bytes);
    ASSERT_TRUE(output);
    // The annotation is gone as an object while its look remains below, so it has been drawn into
    // the page's content.
    EXPECT_TRUE(output->page(0)->annotations().empty());
    // Page 1 keeps its look without being turned into a picture.
    EXPECT_TRUE(pagesWithImages(writeTemp(bytes)) == std::vector<int>{2});
    auto raster = core::PDFRenderingUtilities::rasterizePage(*output->page(0), 72);
    // The square spans 100 to 200 both ways, so its centre is at (150, 150), in row 792 - 150 =
    // 642 from the top.
    auto inside = raster.image.surface().pixel(150, 792 - 150);
    EXPECT_TRUE(inside.r > 200 && inside.g < 50 && inside.b < 50);
    EXPECT_GT(raster.image.surface().pixel(300, 300).g, 200);
}

TEST(TrueRedactionService, RotatedPageIsRedactedUpright)
{
    // A portrait 400 × 600 page turned a quarter: upright it is 600 × 400.
    const auto pdf = test::toBytes(test::makeTextPdf({test::textPage({{"Turned", 72, 500}}, 400, 600, 90)}));
    // The fractions refer to the page as it is seen: 0.5 × 600 = 300 across and 0.5 × 400 = 200
    // up. Applied to the unturned 400 by 600 page, they would black out another place.
    auto bytes = TrueRedactionService::redact(pdf, {region(0, {0.5, 0.5, 0.25, 0.25})}, 72, 0.9, false);
    auto output = platform::PdfDocument::open(bytes);
    ASSERT_TRUE(output);
    // The turn is now part of the picture. A rotation entry left on the page would turn it a
    // second time.
    EXPECT_EQ(output->page(0)->rotation(), 0);
    EXPECT_EQ(output->page(0)->mediaBox(), (platform::Rect{0, 0, 600, 400}));
    auto raster = core::PDFRenderingUtilities::rasterizePage(*output->page(0), 72);
    // Upright box (300...450, 200...300) in y-up points: pixel rows 100...200.
    EXPECT_LT(raster.image.surface().pixel(375, 150).r, 40);
    // Same row, but 100 points left of the box, so the black must end at its edge.
    EXPECT_GT(raster.image.surface().pixel(200, 150).r, 200);
}

TEST(TrueRedactionService, Refusals)
{
    auto plain = platform::PdfDocument::open(test::toBytes(threePages()));
    auto locked = platform::PdfDocument::open(plain->bytes(platform::PdfWriteOptions::encrypted("user", "owner")));
    ASSERT_TRUE(locked && locked->isLocked());
    // Compares the case and payload of the error thrown. A call that returns normally is recorded
    // as a failure, and the remaining checks still run.
    auto expectError = [](const auto& call, const VORUdovarError& expected) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const VORUdovarError& e) {
            EXPECT_EQ(e, expected) << e.what();
        }
    };
    // The region list is empty and flattening is off, yet the lock is still an error and not a
    // reason to hand the file back unchanged.
    expectError([&] { TrueRedactionService::redact(*locked, {}, 72, 0.9, false); }, VORUdovarError::documentLocked());
    expectError([&] { TrueRedactionService::redact(*platform::PdfDocument::createEmpty(), {}, 72, 0.9, false); },
                VORUdovarError::emptyDocument());
    // The data begins like a PDF but has nothing usable after that, so the start of the file alone
    // must not be enough.
    expectError([&] { TrueRedactionService::redact(test::toBytes("%PDF-nonsense"), {}, 72, 0.9, false); },
                VORUdovarError::failedToLoadDocument("Invalid PDF data"));
    // The raster budget: refused rather than gigabytes allocated.
    expectError([&] { TrueRedactionService::redact(*plain, {region(0, secretBox)}, 100000, 0.9, false); },
                VORUdovarError::failedToCreatePDFContext());
}
