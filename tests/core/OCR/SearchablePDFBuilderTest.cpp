/*
 * Checks that SearchablePDFBuilder turns each page into one JPEG picture with an invisible layer
 * of recognized text above it. Small PDFs are written in memory, passed through the builder, and
 * the result is examined both by the project's own PdfDocument and by command line readers. Other
 * tests cover rotated pages, the errors for input that cannot be built, and the arithmetic that
 * fits a line of text to its box.
 */
#include "core/OCR/SearchablePDFBuilder.h"

#include "OcrTestDocuments.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/SearchablePageWriter.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tanu;
using core::SearchablePDFBuilder;
using core::VORUdovarError;
using test::TextPageSpec;

namespace {

// The command line tools need a real file, so the bytes go into a directory made for this call.
std::filesystem::path writeTemp(const platform::Bytes& bytes, const std::string& name)
{
    auto path = test::makeTempDir("ocr") / name;
    test::writeFileBytes(path, bytes);
    return path;
}

// Pages are numbered from 1 here, and 0 leaves out the range so that the whole file is read. The
// final "-" sends the text to standard output, where runCommand picks it up. A failing tool is
// recorded as a test failure, but its output is still returned.
std::string pdftotext(const std::filesystem::path& file, int page = 0)
{
    std::string range = page > 0 ? fmt::format("-f {0} -l {0} ", page) : "";
    auto run = test::runCommand("pdftotext -enc UTF-8 " + range + test::shellQuote(file.string()) + " -");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// Every pixel of two renders, compared exactly.
bool sameRender(const platform::PdfPage& a, const platform::PdfPage& b, double dpi)
{
    auto ra = core::PDFRenderingUtilities::rasterizePage(a, dpi);
    auto rb = core::PDFRenderingUtilities::rasterizePage(b, dpi);
    const auto& sa = ra.image.surface();
    const auto& sb = rb.image.surface();
    // Sizes must match before the loop, because it uses the bounds of the first surface to index
    // both.
    if (sa.width() != sb.width() || sa.height() != sb.height())
        return false;
    for (int y = 0; y < sa.height(); ++y)
        for (int x = 0; x < sa.width(); ++x)
            if (!(sa.pixel(x, y) == sb.pixel(x, y)))
                return false;
    return true;
}

} // namespace

TEST(SearchablePDFBuilder, RebuildsTextPagesAsSearchablePictures)
{
    // Text on pages 1 and 3; page 2 is blank.
    const std::string pdf = test::makeTextPdf({
        test::textPage({{"Şirket sözleşmesi", 72, 700, 20}, {"The quick brown fox jumps", 72, 660, 20}}),
        TextPageSpec{},
        test::textPage({{"Invoice number 12345", 72, 500, 20}}),
    });
    // Collects each progress call as a pair of pages done and pages in total.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    auto result = SearchablePDFBuilder::buildSearchablePDF(
        test::toBytes(pdf), 200, 0.85, {"tr-TR", "en-US"}, true,
        [&](std::int64_t done, std::int64_t total) { progress.emplace_back(done, total); });

    // The blank page counts as a step too, and the number done starts at 1, so the last call
    // reports 3 of 3.
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(result.pageCount, 3);
    EXPECT_EQ(result.recognizedLineCount, 3);
    // The blank page 2 gets no heading, while page 3 keeps its own number. An empty line separates
    // the pages and nothing follows the last one.
    EXPECT_EQ(result.extractedText, "--- Page 1 ---\nŞirket sözleşmesi\nThe quick brown fox jumps\n\n"
                                    "--- Page 3 ---\nInvoice number 12345");

    // The invisible layer is found by other readers.
    auto file = writeTemp(result.pdfData, "searchable.pdf");
    const std::string page1 = pdftotext(file, 1);
    EXPECT_NE(page1.find("Şirket sözleşmesi"), std::string::npos) << page1;
    EXPECT_NE(page1.find("quick brown fox"), std::string::npos) << page1;
    EXPECT_NE(pdftotext(file, 3).find("Invoice number 12345"), std::string::npos);
    // A second, unrelated reader guards against a text layer that only one program can decode.
    auto mutool = test::runCommand("mutool draw -q -F txt -o - " + test::shellQuote(file.string()) + " 1 2>/dev/null");
    EXPECT_NE(mutool.out.find("sözleşmesi"), std::string::npos) << mutool.out;

    // Every page is one JPEG picture, stored as a DCT stream.
    auto images = test::runCommand("pdfimages -list " + test::shellQuote(file.string()));
    int jpegs = 0;
    // One table row is printed per picture, so counting the word in its encoding column counts the
    // JPEG pictures.
    for (size_t at = images.out.find(" jpeg "); at != std::string::npos; at = images.out.find(" jpeg ", at + 1))
        ++jpegs;
    EXPECT_EQ(jpegs, 3) << images.out;

    // The text layer draws nothing: the page renders exactly as its bare picture.
    auto output = platform::PdfDocument::open(result.pdfData);
    ASSERT_TRUE(output);
    ASSERT_EQ(output->pageCount(), 3);
    auto dir = test::makeTempDir("jpeg");
    // The -j option writes the JPEG data as it is stored, without encoding it again. The bare page
    // below therefore holds the same picture, and an exact pixel comparison is possible.
    auto extract = test::runCommand("pdfimages -j -f 1 -l 1 " + test::shellQuote(file.string()) + " " +
                                    test::shellQuote((dir / "page").string()));
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    platform::SearchablePageWriter bare;
    // The empty last argument gives this page no text runs. It is the only intended difference
    // from the builder's page 1.
    bare.addPage({612, 792}, platform::readFile(dir / "page-000.jpg"), {});
    auto bareDocument = platform::PdfDocument::open(bare.close());
    ASSERT_TRUE(bareDocument);
    EXPECT_TRUE(sameRender(*output->page(0), *bareDocument->page(0), 100));
    // The bare page has no text at all, so the text found in the built page can only come from the
    // invisible layer.
    EXPECT_EQ(bareDocument->page(0)->text(), "");
    EXPECT_NE(output->page(0)->text().find("Şirket"), std::string::npos);
}

TEST(SearchablePDFBuilder, RotatedPagesBecomeUprightAndNothingCarriesOver)
{
    // The page is 400 by 600 with a quarter turn, and the file has an annotation and an outline
    // that must not reach the result.
    const std::string pdf = test::makeTextPdf(
        {test::textPage({{"Rotated", 72, 500, 20}}, 400, 600, 90,
                        "/Annots [<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>]")},
        "/Outlines << /Type /Outlines /Count 0 >>");
    auto result = SearchablePDFBuilder::buildSearchablePDF(test::toBytes(pdf), 72, 0.5, {"en-US"}, false);
    auto output = platform::PdfDocument::open(result.pdfData);
    ASSERT_TRUE(output);
    auto page = output->page(0);
    EXPECT_EQ(page->rotation(), 0);
    // The turn is drawn into the picture, so width and height swap to 600 by 400 and the page
    // itself needs no rotation entry.
    EXPECT_EQ(page->mediaBox(), (platform::Rect{0, 0, 600, 400}));
    EXPECT_TRUE(page->annotations().empty());
    EXPECT_FALSE(output->outlineRoot().has_value());
    EXPECT_TRUE(output->infoKeys().empty());
}

TEST(SearchablePDFBuilder, RefusesWhatItCannotBuild)
{
    // Runs the call and compares the error it throws by case and payload. An exception of another
    // type is not caught here and fails the test by escaping.
    auto expectError = [](const auto& build, const VORUdovarError& expected) {
        try {
            build();
            ADD_FAILURE() << "no error";
        } catch (const VORUdovarError& e) {
            EXPECT_EQ(e, expected) << e.what();
        }
    };
    const std::vector<std::string> en{"en-US"};
    expectError([&] { SearchablePDFBuilder::buildSearchablePDF(test::toBytes("not a pdf"), 72, 0.5, en, true); },
                VORUdovarError::failedToLoadDocument("Invalid PDF data"));

    auto plain = platform::PdfDocument::open(test::toBytes(test::makeTextPdf({TextPageSpec{}})));
    auto locked = platform::PdfDocument::open(plain->bytes(platform::PdfWriteOptions::encrypted("user", "owner")));
    ASSERT_TRUE(locked && locked->isLocked());
    // Stays false only if the lock is noticed before progress is reported for a page.
    bool called = false;
    expectError(
        [&] {
            SearchablePDFBuilder::buildSearchablePDF(*locked, 72, 0.5, en, true, [&](auto, auto) { called = true; });
        },
        VORUdovarError::documentLocked());
    EXPECT_FALSE(called);

    auto empty = platform::PdfDocument::createEmpty();
    expectError([&] { SearchablePDFBuilder::buildSearchablePDF(*empty, 72, 0.5, en, true); },
                VORUdovarError::emptyDocument());

    // A raster beyond the pixel budget is refused, not allocated.
    expectError([&] { SearchablePDFBuilder::buildSearchablePDF(*plain, 100000, 0.5, en, true); },
                VORUdovarError::failedToCreatePDFContext());

    // A file that cannot be read surfaces as the platform's FileError, not as a VORUdovarError.
    EXPECT_THROW(SearchablePDFBuilder::buildSearchablePDF(test::makeTempDir() / "missing.pdf", 72, 0.5, en, true),
                 platform::FileError);
}

TEST(SearchablePDFBuilder, InvisibleTextLayout)
{
    using kit::TanuOCRLine;
    const platform::Size page{600, 1000};
    // A 10-point-high box gets 8.4 points; a 3-point one the 4-point floor.
    auto runs = SearchablePDFBuilder::invisibleTextLayout(
        {TanuOCRLine("  Hello  ", {0.1, 0.5, 0.2, 0.01}, 1), TanuOCRLine("tiny", {0.2, 0.25, 0.5, 0.003}, 1),
         TanuOCRLine(" \n\t ", {0.1, 0.1, 0.5, 0.1}, 1), TanuOCRLine(std::string(200, 'x'), {0, 0, 0.01, 0.01}, 1),
         TanuOCRLine("i", {0, 0.9, 1, 0.01}, 1)},
        page);
    // The third line is dropped, so runs[2] below belongs to the 200 letters and runs[3] to the
    // single "i".
    ASSERT_EQ(runs.size(), 4u); // the blank line draws nothing
    const double d = platform::SearchablePageWriter::descent;

    // Blanks around the text are trimmed and one space is put at the end, which also counts in the
    // width measured below.
    EXPECT_EQ(runs[0].text, "Hello ");
    // The box is 0.01 × 1000 = 10 points high, and 0.84 of that is 8.4.
    EXPECT_DOUBLE_EQ(runs[0].fontSize, 8.4);
    EXPECT_DOUBLE_EQ(runs[0].origin.x, 60);
    // The box starts at 0.5 × 1000 = 500 points, and the baseline is moved from there by the
    // descent at this font size.
    EXPECT_DOUBLE_EQ(runs[0].origin.y, 500 + d * 8.4);
    // Stretched to the box: 120 points over the natural width of "Hello ".
    EXPECT_NEAR(runs[0].horizontalScale, 120 / platform::SearchablePageWriter::textWidth("Hello ", 8.4), 1e-9);

    // 0.84 of 3 points would be 2.52, below the floor, and the baseline offset then uses the
    // raised size of 4.
    EXPECT_DOUBLE_EQ(runs[1].fontSize, 4);
    EXPECT_DOUBLE_EQ(runs[1].origin.y, 250 + d * 4);
    // Squeezed to at most 0.15 and stretched to at most 6 times.
    EXPECT_DOUBLE_EQ(runs[2].horizontalScale, 0.15);
    // A single narrow letter would need far more than 6 times its width to fill 600 points, so the
    // limit applies.
    EXPECT_DOUBLE_EQ(runs[3].horizontalScale, 6);
}
