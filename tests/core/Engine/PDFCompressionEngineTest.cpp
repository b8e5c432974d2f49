/*
 * Runs the compression engine and the metadata scrubber on generated PDFs and judges the output
 * from outside: by reopening it, rendering it, searching its raw bytes, and with the command-line
 * tools pdfimages and qpdf, which have to be installed. Compression turns pages into JPEG
 * pictures, so their text is lost; scrubbing keeps pages and text, draws visible annotations into
 * the page and removes information about the document and its authors. Both refuse unreadable and
 * locked input with the engine's own errors.
 */
#include "core/Engine/PDFCompressionEngine.h"
#include "core/Engine/PDFMetadataScrubber.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "support/EngineErrors.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace tanu::core;
using namespace tanu::test;
using tanu::platform::PdfDocument;

namespace {

// One row of the listing: the page counts from one, width and height are in pixels.
struct ListedImage {
    int page, width, height;
    std::string encoding;
};

// `pdfimages -list` of the bytes: every image with its page, size and encoding.
std::vector<ListedImage> listImages(const std::vector<uint8_t>& pdf)
{
    // The tool reads from a file, so the bytes go into a temporary directory first.
    auto dir = makeTempDir();
    writeFileBytes(dir / "x.pdf", pdf);
    auto out = runCommand("pdfimages -list " + shellQuote((dir / "x.pdf").string())).out;
    std::vector<ListedImage> images;
    // The groups are page, width, height and encoding; the columns passed over are image number,
    // type, colour, components and bits. The heading lines do not begin with a number, so they do
    // not match.
    std::regex row(R"(^\s*(\d+)\s+\d+\s+\w+\s+(\d+)\s+(\d+)\s+\w+\s+\d+\s+\d+\s+(\w+))");
    size_t start = 0;
    // A row counts only once its newline is found; text after the last newline is not read.
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = out.substr(start, end - start);
        std::smatch m;
        if (std::regex_search(line, m, row))
            images.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4]});
    }
    return images;
}

// Subject is present but empty and Producer is set, so that a test can tell copied entries from
// dropped ones.
std::vector<uint8_t> titledDocument(int pages)
{
    TestDocument doc;
    for (int i = 0; i < pages; ++i)
        doc.pages.push_back(textPage(612, 792, "Page " + std::to_string(i + 1)));
    doc.info = "/Title (Report) /Author (Ann) /Subject () /Keywords (a, b) /Creator (Writer) /Producer (Maker 1)";
    return toBytes(makePdf(doc));
}

} // namespace

TEST(PDFCompressionEngineTest, EveryPageBecomesOneJpegWithProgress)
{
    auto input = titledDocument(3);
    std::vector<std::pair<int64_t, int64_t>> calls;
    auto output = PDFCompressionEngine::compress(input, PDFCompressionProfile::web72DPI(), false,
                                                 [&](int64_t done, int64_t total) { calls.emplace_back(done, total); });
    // Progress counts finished pages from one, so the last call is {3, 3}.
    EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(output.stats.originalBytes, static_cast<int64_t>(input.size()));
    EXPECT_EQ(output.stats.compressedBytes, static_cast<int64_t>(output.data.size()));
    EXPECT_EQ(output.stats.pageCount, 3);
    EXPECT_EQ(output.stats.profile, PDFCompressionProfile::web72DPI());
    EXPECT_FALSE(output.stats.metadataScrubbed);

    auto images = listImages(output.data);
    ASSERT_EQ(images.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images[i].page, i + 1);
        EXPECT_EQ(images[i].encoding, "jpeg");
        // At 72 dpi one point becomes one pixel, so the picture has the same numbers as the page.
        EXPECT_EQ(images[i].width, 612);
        EXPECT_EQ(images[i].height, 792);
    }
    // A text document made of pictures is larger, and still returned.
    EXPECT_LT(output.stats.savedBytes(), 0);

    auto compressed = PdfDocument::open(output.data);
    EXPECT_EQ(compressed->info("Title"), "Report");
    EXPECT_EQ(compressed->info("Author"), "Ann");
    EXPECT_EQ(compressed->info("Keywords"), "a, b");
    EXPECT_EQ(compressed->info("Creator"), "Writer");
    EXPECT_FALSE(compressed->info("Subject")); // empty in the source: not written
    // Neither the source's producer nor the drawing library's, and no dates.
    auto keys = compressed->infoKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Author", "Creator", "Keywords", "Title"}));
    // The page now holds a picture alone, so there is no text left to extract.
    EXPECT_EQ(compressed->page(0)->text(), "");
}

TEST(PDFCompressionEngineTest, ProfileBoundsRotationAndScrubbing)
{
    TestDocument doc;
    doc.pages = {textPage(72, 36, "tiny"), textPage(612, 792, "", 90)};
    doc.info = "/Title (Secret)";
    auto document = PdfDocument::open(toBytes(makePdf(doc)));

    // The profile keeps the requested 1000 dpi and the stats report it unchanged; the bound of 600
    // shows only in the drawn picture.
    auto profile = PDFCompressionProfile::custom(1000, 5);
    // With nullopt for the original size, the length of the document's own bytes is taken, as the
    // check on originalBytes shows.
    auto output = PDFCompressionEngine::compress(*document, std::nullopt, profile, true);
    EXPECT_EQ(output.stats.profile.customDPI(), 1000);
    EXPECT_EQ(output.stats.profile.customJPEGQuality(), 5);
    EXPECT_TRUE(output.stats.metadataScrubbed);
    EXPECT_EQ(output.stats.originalBytes, static_cast<int64_t>(document->bytes().size()));

    auto images = listImages(output.data);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 600); // 72 points at the 600 dpi bound
    EXPECT_EQ(images[0].height, 300);

    auto compressed = PdfDocument::open(output.data);
    EXPECT_EQ(compressed->page(1)->rotation(), 0);
    // The quarter turn is drawn into the picture, so the page comes out 792 by 612 with rotation
    // 0. Keeping the rotation as well would turn it twice.
    EXPECT_EQ(compressed->page(1)->mediaBox(), (tanu::platform::Rect{0, 0, 792, 612}));
    EXPECT_TRUE(compressed->infoKeys().empty());
}

TEST(PDFCompressionEngineTest, ScannedInputShrinks)
{
    // A "scan": one page holding a large losslessly stored grey raster.
    const int side = 1200;
    std::string pixels;
    // A pixel is dark (20) where the low six bits of x / 7 and y / 5 agree, and light (230)
    // elsewhere: x = 7, y = 5 gives 1 ^ 1 = 0, dark; x = 7, y = 0 gives 1, light.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels += static_cast<char>(((x / 7) ^ (y / 5)) & 0x3F ? 230 : 20);
    TestDocument doc;
    TestPage page;
    page.extraEntries = "/Resources << /XObject << /Im OBJ0 >> >>";
    // An image fills the unit square, so the matrix stretches it over the 612 by 792 page.
    page.content = "q 612 0 0 792 0 0 cm /Im Do Q";
    doc.pages = {page};
    // No filter is named, so the 1200 * 1200 = 1,440,000 bytes go into the file at full length.
    doc.extraObjects = {PdfWriter::stream("/Type /XObject /Subtype /Image /Width 1200 /Height 1200 /ColorSpace "
                                          "/DeviceGray /BitsPerComponent 8",
                                          pixels)};
    auto input = toBytes(makePdf(doc));
    auto output = PDFCompressionEngine::compress(input, PDFCompressionProfile::ebook150DPI(), false);
    // At 150 dpi the page is drawn at about 1275 by 1650 pixels, more than the scan has, so the
    // saving comes from the JPEG coding and not from fewer pixels.
    EXPECT_GT(output.stats.savingsPercent(), 50) << output.stats.compressedBytes;
}

TEST(PDFCompressionEngineTest, RefusesBadInput)
{
    tanu::test::expectEngineError(
        [] { PDFCompressionEngine::compress(std::vector<uint8_t>{'x'}, PDFCompressionProfile::web72DPI(), false); },
        VORUdovarError::failedToLoadDocument("Invalid PDF data"));
    auto plain = PdfDocument::open(titledDocument(1));
    auto locked = plain->bytes(tanu::platform::PdfWriteOptions::encrypted("pw", "pw"));
    tanu::test::expectEngineError(
        [&] { PDFCompressionEngine::compress(locked, PDFCompressionProfile::web72DPI(), false); },
        VORUdovarError::documentLocked());
    tanu::test::expectEngineError(
        [] {
            // This overload takes the original size, here 10, from the caller; a document without
            // pages is refused all the same.
            PDFCompressionEngine::compress(*PdfDocument::createEmpty(), 10, PDFCompressionProfile::web72DPI(), false);
        },
        VORUdovarError::emptyDocument());
    // For a missing file just some std::exception is demanded; which kind is left open.
    EXPECT_THROW(
        PDFCompressionEngine::compress(makeTempDir() / "missing.pdf", PDFCompressionProfile::web72DPI(), false),
        std::exception);
}

TEST(PDFMetadataScrubberTest, KeepsPagesAndDropsAllInformation)
{
    TestDocument doc;
    doc.pages = {textPage(612, 792, "Hello"), textPage(500, 300, "Turned", 270)};
    doc.info = "/Title (T) /Author (A) /Subject (S) /Keywords (K) /Creator (C) /Producer (P) "
               "/CreationDate (D:20200101000000Z) /Custom (X)";
    doc.catalog = "/Metadata OBJ0";
    doc.extraObjects = {PdfWriter::stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")};
    auto document = PdfDocument::open(toBytes(makePdf(doc)));

    auto scrubbed = PdfDocument::open(PDFMetadataScrubber::scrub(*document));
    ASSERT_TRUE(scrubbed);
    EXPECT_EQ(scrubbed->pageCount(), 2);
    // A key may remain as long as its value is empty, but the three entries named below have to be
    // gone altogether.
    for (const auto& key : scrubbed->infoKeys())
        EXPECT_EQ(scrubbed->info(key), "") << key;
    EXPECT_FALSE(scrubbed->info("Producer"));
    EXPECT_FALSE(scrubbed->info("CreationDate"));
    EXPECT_FALSE(scrubbed->info("Custom"));
    // 500 by 300 turned by 270 degrees is 300 by 500 upright, and the output stores it that way
    // without a rotation.
    EXPECT_EQ(scrubbed->page(1)->mediaBox(), (tanu::platform::Rect{0, 0, 300, 500}));
    EXPECT_EQ(scrubbed->page(1)->rotation(), 0);
    // Text stays text here, unlike after compression.
    EXPECT_NE(scrubbed->page(0)->text().find("Hello"), std::string::npos);
    EXPECT_EQ(document->info("Title"), "T");

    tanu::test::expectEngineError(
        [] {
            PDFMetadataScrubber::scrub(std::vector<uint8_t>{'%', 'P'});
        },
        VORUdovarError::failedToLoadDocument("Invalid PDF data"));
    auto locked = document->bytes(tanu::platform::PdfWriteOptions::encrypted("pw", "pw"));
    tanu::test::expectEngineError([&] { PDFMetadataScrubber::scrub(locked); }, VORUdovarError::documentLocked());
}

TEST(PDFMetadataScrubberTest, AnnotationsStayVisibleWithoutTheirAuthors)
{
    // A square comment with a red appearance, written by a named author.
    TestDocument doc;
    TestPage page;
    page.annots = {"<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /F 4 /T (Hidden Author) "
                   "/AP << /N OBJ0 >> >>"};
    doc.pages = {page};
    // The form's 100 by 100 box is mapped onto /Rect, so the red covers 100 to 200 in both
    // directions.
    doc.extraObjects = {
        PdfWriter::stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 0 0 rg 0 0 100 100 re f")};
    auto document = PdfDocument::open(toBytes(makePdf(doc)));
    const auto bytes = PDFMetadataScrubber::scrub(*document);
    auto scrubbed = PdfDocument::open(bytes);
    ASSERT_TRUE(scrubbed);
    // The comment is now part of the page's content and no annotation any more, so there is no
    // entry left to hold its author.
    EXPECT_TRUE(scrubbed->page(0)->annotations().empty());
    auto raster = PDFRenderingUtilities::rasterizePage(*scrubbed->page(0), 72);
    // PDF measures y from the bottom and the raster from the top, hence height - 150. At 72 dpi
    // this is the middle of the square; the loose colour limits allow for small differences in
    // drawing.
    auto inside = raster.image.surface().pixel(150, raster.image.surface().height() - 150);
    EXPECT_TRUE(inside.r > 200 && inside.g < 50 && inside.b < 50);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("Hidden Author"), std::string::npos);
    EXPECT_EQ(document->page(0)->annotations().size(), 1u);
}

namespace {

// `data` as a zlib stream of one stored (uncompressed) block: its bytes
// can be seen in the file as long as the stream is copied as it is.
std::string storedFlate(const std::string& data)
{
    // 78 01 is the zlib header; the 01 after it marks the last block and says that it is stored.
    std::string out = "\x78\x01\x01";
    // The length field has 16 bits, so data has to be shorter than 65536 bytes.
    const auto n = static_cast<uint16_t>(data.size());
    // The length and its complement, each with the low byte first: 37 bytes give 25 00 DA FF. A
    // decoder rejects the block when the two do not match.
    out += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
            static_cast<char>((~n >> 8) & 0xFF)};
    out += data;
    // Adler-32 over the plain data. For the single byte 97 both a and b become 98, which gives
    // 0x00620062. zlib stores the sum with its high byte first, hence the falling shift.
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
}

} // namespace

TEST(PDFMetadataScrubberTest, APageWhoseNotesDrawNothingKeepsItsContentAsStored)
{
    // Page 1: a link (nothing to draw) over content stored as it is; page 2:
    // a red square comment with an appearance.
    const std::string content = "BT /F1 12 Tf 72 700 Td (Stored) Tj ET";
    // Objects are numbered from 1 in the order they are added, and the references between them are
    // written by hand: moving or inserting an add() breaks them.
    PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>");
    w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
          "/Contents 5 0 R /Annots [<< /Type /Annot /Subtype /Link /Rect [72 690 200 710] /Border [0 0 0] "
          "/A << /S /URI /URI (https://example.org/) >> >>] >>");
    w.add(PdfWriter::stream("/Filter /FlateDecode", storedFlate(content)));
    w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 7 0 R "
          "/Annots [<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /F 4 /AP << /N 8 0 R >> >>] >>");
    w.add(PdfWriter::stream("", ""));
    w.add(PdfWriter::stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 0 0 rg 0 0 100 100 re f"));
    auto document = PdfDocument::open(toBytes(w.build(1)));
    ASSERT_TRUE(document);

    // The plain scrub goes first and the consuming one last, so nothing uses the document after it
    // has been consumed.
    for (bool consuming : {false, true}) {
        const auto bytes =
            consuming ? PDFMetadataScrubber::scrubConsuming(*document) : PDFMetadataScrubber::scrub(*document);
        // The content can be found in the raw bytes only if its stream was copied; coding it again
        // with real compression would hide it.
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(content), std::string::npos) << consuming;
        auto scrubbed = PdfDocument::open(bytes);
        ASSERT_TRUE(scrubbed);
        EXPECT_NE(scrubbed->page(0)->text().find("Stored"), std::string::npos);
        // Page 2 does have something to draw, so its square has to show up in the rendered page.
        auto raster = PDFRenderingUtilities::rasterizePage(*scrubbed->page(1), 72);
        auto inside = raster.image.surface().pixel(150, raster.image.surface().height() - 150);
        EXPECT_TRUE(inside.r > 200 && inside.g < 50 && inside.b < 50) << consuming;
    }
}

TEST(PDFMetadataScrubberTest, DropsMetadataCarriedByImagesAndPages)
{
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><dc:creator>Hidden Author</dc:creator></x:xmpmeta>";
    TestDocument doc;
    TestPage page;
    page.extraEntries = "/Resources << /XObject << /Im OBJ0 >> >> /Metadata OBJ1 /PieceInfo << /App << /Private "
                        "(Hidden Piece) >> >>";
    page.content = "q 100 0 0 100 0 0 cm /Im Do Q";
    doc.pages = {page};
    // Page and image both refer to the metadata stream OBJ1, so dropping just one of the
    // references would leave it in the file. A 2 by 2 grey image needs the four bytes given here.
    doc.extraObjects = {PdfWriter::stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                                          "/BitsPerComponent 8 /Metadata OBJ1 /PieceInfo << /A << /P (Hidden) >> >>",
                                          std::string(4, '\x80')),
                        PdfWriter::stream("/Type /Metadata /Subtype /XML", xmp)};
    auto document = PdfDocument::open(toBytes(makePdf(doc)));
    auto dir = makeTempDir();
    writeFileBytes(dir / "s.pdf", PDFMetadataScrubber::scrub(*document));
    // Uncompressed, object by object, nothing of it is left.
    auto dump = runCommand("qpdf --qdf --object-streams=disable " + shellQuote((dir / "s.pdf").string()) + " -");
    // qpdf returns 0 only when it met neither errors nor warnings, so this also checks that the
    // output is well formed.
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // The image itself has to remain, or the missing strings would prove nothing about it.
    EXPECT_NE(dump.out.find("/Subtype /Image"), std::string::npos);
    // The one word covers the author, the page's piece data and the image's.
    EXPECT_EQ(dump.out.find("Hidden"), std::string::npos);
    EXPECT_EQ(dump.out.find("/Metadata"), std::string::npos);
}
