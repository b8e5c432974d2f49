/*
 * Checks what can be read from a PDF page: text in logical order, link areas, selections and
 * search hits. The expected answers are the same whether they come from the document's own pages
 * or from the separate page reader, and the reader is tried with and without its text-only use.
 * Most inputs are small PDFs written object by object, so that a test controls the font, the
 * rotation or the fault it needs. Further tests cover how opening fails, how pages with excessive
 * content are refused, and how embedded font programs are stored decoded without changing the
 * text.
 */
#include "platform/pdf/PdfPageReader.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"
#include "platform/io/Bytes.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tanu;
using platform::Rect;

namespace {

// A page with a crop box whose origin is (50, 50), a link over page space
// [100 100 150 130] to the second page, and "Hello World" at (100, 120).
std::string turnedPageBytes(int rotate)
{
    test::TestDocument doc;
    test::TestPage page = test::textPage(300, 200, "", rotate);
    page.content = "BT /F1 12 Tf 100 120 Td (Hello World) Tj ET";
    page.extraEntries = "/CropBox [50 50 300 200]";
    page.annots = {
        "<< /Type /Annot /Subtype /Link /Rect [100 100 150 130] /Dest [PAGE1 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [200 60 240 80] /A << /S /URI /URI (https://example.org/a) >> >>"};
    doc.pages = {page, test::textPage(300, 200, "two")};
    return test::makePdf(doc);
}

std::unique_ptr<platform::PdfDocument> turnedPage(int rotate)
{
    return platform::PdfDocument::open(test::toBytes(turnedPageBytes(rotate)));
}

// Allows 0.01 for rounding in the page transforms. A failure is reported inside this function, so
// the callers set a SCOPED_TRACE to tell which case it came from.
void expectNear(const Rect& a, const Rect& b)
{
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
    EXPECT_NEAR(a.width, b.width, 0.01);
    EXPECT_NEAR(a.height, b.height, 0.01);
}

// Decodes UTF-8 by taking the number of continuation bytes from the lead byte and six bits from
// each of them. The bytes D7 A9 give extra = 1, then D7 & 1F = 17, then (17 << 6) | 29 = 5E9, all
// in hex. The input has to be well formed, because the continuation bytes are read without a
// check.
std::vector<char32_t> codePoints(const std::string& utf8)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Covers the blocks from Hebrew to extended Arabic and their presentation forms. Spaces and digits
// are outside the ranges, so a line's direction is decided by its letters.
bool isRightToLeft(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC);
}

// A page of `lines`, a line of right-to-left letters drawn as such files
// draw it: from its left end, its last letter first. The font is an
// unembedded Type0 font whose ToUnicode map gives each code its letter.
std::string linesPdf(const std::vector<std::string>& lines)
{
    std::vector<char32_t> letters;
    // Gives each distinct letter a code in order of first use, starting at 1, so code 0 stays
    // unused. The iterator is taken again from insert, because growing the vector invalidates the
    // old one.
    auto code = [&](char32_t c) {
        auto at = std::find(letters.begin(), letters.end(), c);
        if (at == letters.end())
            at = letters.insert(letters.end(), c);
        return static_cast<int>(at - letters.begin()) + 1;
    };
    std::string content = "BT /F1 14 Tf\n";
    int y = 700;
    for (const auto& line : lines) {
        std::vector<char32_t> shown = codePoints(line);
        // One right-to-left letter reverses the whole line, spaces included. A line should
        // therefore hold a single script, since Latin words or numbers in it would be drawn
        // backwards.
        if (std::any_of(shown.begin(), shown.end(), isRightToLeft))
            std::reverse(shown.begin(), shown.end());
        // Tm sets an absolute position, so each line starts at x = 72 however wide the line before
        // it was.
        content += "1 0 0 1 72 " + std::to_string(y) + " Tm <";
        for (char32_t c : shown)
            content += fmt::format("{:04X}", code(c));
        content += "> Tj\n";
        y -= 20;
    }
    content += "ET";
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Letters def "
                       "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
                       std::to_string(letters.size()) + " beginbfchar\n";
    // The codes i + 1 have to match those handed out by the lambda above. Each letter is written
    // as one UTF-16 unit of four hex digits, so letters beyond U+FFFF would not fit.
    for (size_t i = 0; i < letters.size(); ++i)
        cmap += fmt::format("<{:04X}> <{:04X}>\n", i + 1, static_cast<unsigned>(letters[i]));
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    // Objects are numbered from 1 in the order they are added, and the references in the strings
    // are fixed to that order. Moving or inserting an add call means renumbering them.
    test::PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
          "/Contents 4 0 R >>");
    w.add(test::PdfWriter::stream("", content));
    w.add("<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H /DescendantFonts [6 0 R] "
          "/ToUnicode 7 0 R >>");
    w.add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry (Adobe) "
          "/Ordering (Identity) /Supplement 0 >> /DW 600 /FontDescriptor 8 0 R >>");
    w.add(test::PdfWriter::stream("", cmap));
    w.add("<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 "
          "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    return w.build(1);
}

} // namespace

TEST(PdfPage, RightToLeftLinesAreReadInLogicalOrder)
{
    const std::vector<std::vector<std::string>> pages = {
        {"שלום עולם זה קובץ לבדיקה", "אני סתם כותב משהו כאן עכשיו", "אין שמש גשם יש רק צל היום",
         "השורה האחרונה של הדף הזה"},
        {"مرحبا بالعالم هذا ملف", "نص عربي للاختبار فقط", "السطر الثالث من الصفحة", "وهذا هو السطر الأخير"},
        {"Hello world in English", "שלום עולם זה קובץ", "More English text here", "السطر الأخير هنا"},
    };
    for (const auto& lines : pages) {
        std::string expected;
        for (const auto& line : lines)
            expected += (expected.empty() ? "" : "\n") + line;
        auto bytes = test::toBytes(linesPdf(lines));
        auto document = platform::PdfDocument::open(bytes);
        ASSERT_TRUE(document);
        // The document page and both text calls of the reader have to agree, with one newline
        // between lines and none at the end.
        EXPECT_EQ(document->page(0)->readText(), expected);
        auto reader = platform::PdfPageReader::open(std::make_shared<const platform::Bytes>(bytes));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->readText(0), expected);
        EXPECT_EQ(reader->text(0), expected);
    }
}

TEST(PdfPage, LinkAreasAreUprightFromTheCropBoxCornerForEveryRotation)
{
    struct Case {
        int rotate;
        platform::Size upright;
        Rect link;
    };
    // Page space [100 100 150 130] is (50, 50, 50, 30) from the crop box's corner, then turned.
    const Case cases[] = {
        {0, {250, 150}, {50, 50, 50, 30}},
        {90, {150, 250}, {50, 150, 30, 50}},
        {180, {250, 150}, {150, 70, 50, 30}},
        {270, {150, 250}, {70, 50, 30, 50}},
    };
    // For 90 a point (x, y) in the 250 by 150 box goes to (y, 250 - x). The link's x range 50 to
    // 100 becomes y 150 to 200, and its y range 50 to 80 becomes x 50 to 80, which gives {50, 150,
    // 30, 50}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        auto document = turnedPage(c.rotate);
        auto page = document->page(0);
        EXPECT_EQ(page->uprightSize(), c.upright);
        auto links = page->links();
        ASSERT_EQ(links.size(), 2u);
        expectNear(links[0].area, c.link);
        // Page indices count from 0, so 1 is the second page. A link has either a page or a URI,
        // and the page index is -1 when there is a URI.
        EXPECT_EQ(links[0].targetPageIndex, 1);
        EXPECT_FALSE(links[0].uri);
        EXPECT_EQ(links[1].uri, "https://example.org/a");
        EXPECT_EQ(links[1].targetPageIndex, -1);
    }
}

TEST(PdfPage, SelectionBetweenTwoPointsGivesTheTextAndItsAreas)
{
    for (int rotate : {0, 90}) {
        SCOPED_TRACE(rotate);
        auto document = turnedPage(rotate);
        auto page = document->page(0);
        platform::Size size = page->uprightSize();
        // From the upper left corner to the lower right one: everything.
        EXPECT_EQ(page->selectedText({0, size.height}, {size.width, 0}), "Hello World");
        auto areas = page->selectionAreas({0, size.height}, {size.width, 0});
        ASSERT_FALSE(areas.empty());
        // The text's find rectangle lies inside the selected area (same space).
        Rect hit = page->find("Hello").at(0);
        bool covered = false;
        // Each area is grown by one unit on every side, so that rounding at an edge cannot hide
        // the hit. Only the hit's centre has to be inside.
        for (const Rect& a : areas)
            if (a.insetBy(-1, -1).contains({hit.midX(), hit.midY()}))
                covered = true;
        EXPECT_TRUE(covered);
        // The corner next to the origin holds no text, so the selection is empty rather than
        // snapping to the nearest word.
        EXPECT_EQ(page->selectedText({0, 0}, {1, 1}), "");
    }
}

TEST(PdfPageReader, AnswersAsTheDocumentsPagesDo)
{
    // A reader of text opens the renderer only for what is asked of it
    // beyond the text, and answers the same.
    using Use = platform::PdfPageReader::Use;
    for (auto [rotate, use] : {std::pair{0, Use::pages},
                               {90, Use::pages},
                               {180, Use::pages},
                               {270, Use::pages},
                               {0, Use::text},
                               {90, Use::text}}) {
        SCOPED_TRACE(testing::Message() << rotate << (use == Use::text ? " text" : " pages"));
        auto bytes = std::make_shared<const platform::Bytes>(test::toBytes(turnedPageBytes(rotate)));
        auto document = platform::PdfDocument::open(*bytes);
        // The index -1 asks for no page to be made ready while opening.
        auto reader =
            platform::PdfPageReader::open(bytes, nullptr, -1, platform::PdfPageReader::Opening::alongside, use);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->pageCount(), 2);
        EXPECT_TRUE(reader->readsAsIs(1));
        EXPECT_EQ(reader->readText(1), "two");
        auto page = document->page(0);
        EXPECT_EQ(reader->uprightSize(0), page->uprightSize());
        auto links = reader->links(0);
        ASSERT_EQ(links.size(), 2u);
        expectNear(links[0].area, page->links()[0].area);
        EXPECT_EQ(links[0].targetPageIndex, 1);
        platform::Size size = reader->uprightSize(0);
        EXPECT_EQ(reader->selectedText(0, {0, size.height}, {size.width, 0}), "Hello World");
        EXPECT_EQ(reader->text(1), "two");
        // An index out of range gives a size of 1 by 1 and an empty list instead of an error, so a
        // caller that divides by the size does not divide by zero.
        EXPECT_EQ(reader->uprightSize(5), (platform::Size{1, 1}));
        EXPECT_TRUE(reader->links(-1).empty());
    }
}

TEST(PdfPageReader, TellsLockedFromUnreadable)
{
    using Reader = platform::PdfPageReader;
    auto plain = platform::PdfDocument::open(test::toBytes(test::makeNumberedPdf(2)));
    // The file has a user password, so it cannot be opened without one, although its structure is
    // sound.
    auto locked = std::make_shared<const platform::Bytes>(plain->bytes(platform::PdfWriteOptions::encrypted("u", "o")));
    for (Reader::Use use : {Reader::Use::pages, Reader::Use::text}) {
        SCOPED_TRACE(use == Reader::Use::text ? "text" : "pages");
        auto open = [use](std::shared_ptr<const platform::Bytes> bytes, Reader::Failure* failure) {
            return Reader::open(std::move(bytes), failure, -1, Reader::Opening::alongside, use);
        };
        Reader::Failure failure{};
        EXPECT_FALSE(open(locked, &failure));
        EXPECT_EQ(failure, Reader::Failure::locked);
        EXPECT_FALSE(open(std::make_shared<const platform::Bytes>(test::toBytes("nope")), &failure));
        EXPECT_EQ(failure, Reader::Failure::unreadable);
        // Only the missing reader is checked for a null buffer, because failure already holds
        // unreadable from the call before.
        EXPECT_FALSE(open(nullptr, &failure));
    }
}

TEST(PdfPageReader, ReadsAFileMappedIntoMemoryAndRefusesWhatIsNoRegularFile)
{
    auto dir = test::makeTempDir("mapped");
    test::writeFileBytes(dir / "two.pdf", test::toBytes(test::makeNumberedPdf(2)));
    test::writeFileBytes(dir / "empty.pdf", {});
    std::filesystem::create_directory(dir / "folder.pdf");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    ASSERT_EQ(::mkfifo((dir / "fifo.pdf").c_str(), 0600), 0);
    platform::PdfPageReader::Failure failure{};
    auto reader = platform::PdfPageReader::openFile(dir / "two.pdf", &failure);
    ASSERT_TRUE(reader);
    EXPECT_EQ(failure, platform::PdfPageReader::Failure::none);
    EXPECT_EQ(reader->pageCount(), 2);
    EXPECT_TRUE(reader->readsAsIs(1));
    EXPECT_EQ(reader->readText(1), "Page 2");
    // A FIFO without a writer must not hang the open.
    for (const char* name : {"missing.pdf", "empty.pdf", "folder.pdf", "fifo.pdf"}) {
        SCOPED_TRACE(name);
        // Reset for each file, so that the value left by the one before cannot satisfy the check.
        failure = platform::PdfPageReader::Failure::none;
        EXPECT_FALSE(platform::PdfPageReader::openFile(dir / name, &failure));
        EXPECT_EQ(failure, platform::PdfPageReader::Failure::unreadable);
    }
}

TEST(PdfPageReader, RefusesAPageOverTheContentBudget)
{
    std::string deep;
    for (int i = 0; i < 10'001; ++i)
        deep += "q ";
    const std::string found = "BT /F1 12 Tf 20 50 Td (deep) Tj ET";
    // Each case lists the content streams of page 2, which a reader joins into one. An empty
    // string marks the place of a JBIG2 stream that decodes to 8,000 by 8,000 pixels, or 64
    // million. The text "deep" comes last, so finding it would mean that the costly part had been
    // worked through.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"saved states", {deep + found}},
        {"an image filter", {"", found}}, // the first in JBIG2, below
        {"piled text", {test::textPiledAtOneSpot(30'000) + found}},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        // Page 1 reads "fine", page 2 draws the contents.
        test::PdfWriter w;
        w.add("<< /Type /Catalog /Pages 2 0 R >>");
        w.add("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>");
        w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        // The dictionary is left open after /Contents, so that page 1 can name a single stream and
        // page 2 an array.
        const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                                 "/Resources << /Font << /F1 3 0 R >> >> /Contents ";
        w.add(page + "5 0 R >>");
        w.add(test::PdfWriter::stream("", "BT /F1 12 Tf 20 100 Td (fine) Tj ET"));
        std::string refs;
        // Page 2 is object 6, so its streams are numbered from 7 in the order they are added
        // below.
        for (size_t i = 0; i < contents.size(); ++i)
            refs += std::to_string(7 + i) + " 0 R ";
        w.add(page + "[" + refs + "] >>");
        for (const std::string& content : contents)
            w.add(content.empty() ? test::PdfWriter::stream("/Filter /JBIG2Decode", test::jbig2BlankPage(8'000, 8'000))
                                  : test::PdfWriter::stream("", content));
        const std::string bytesText = w.build(1);
        auto bytes = std::make_shared<const platform::Bytes>(test::toBytes(bytesText));
        platform::ImageSurface surface(200, 200, platform::ImageSurface::Format::rgb24);
        platform::GraphicsContext context(surface);
        auto document = platform::PdfDocument::open(*bytes);
        ASSERT_TRUE(document);
        // Drawing and reading report the limit by an exception, while a search on the same page
        // just finds nothing.
        EXPECT_THROW(document->page(1)->drawUpright(context), platform::PdfContentLimitError);
        EXPECT_THROW(document->page(1)->readText(), platform::PdfContentLimitError);
        EXPECT_TRUE(document->page(1)->find("deep").empty());
        // A page made ready while opening answers as one read on demand, twice
        // over, and so again once the reader let go of what it read.
        for (int firstPage : {-1, 0, 1}) {
            SCOPED_TRACE(firstPage);
            auto reader = platform::PdfPageReader::open(bytes, nullptr, firstPage);
            ASSERT_TRUE(reader);
            // The first pass reads the pages, the second asks again with the same reader, and the
            // third asks after forget.
            for (int pass = 0; pass < 3; ++pass) {
                if (pass == 2)
                    reader->forget();
                EXPECT_TRUE(reader->readsAsIs(0));
                EXPECT_TRUE(reader->readsAsIs(1));
                EXPECT_NO_THROW(reader->drawUpright(0, context));
                EXPECT_THROW(reader->drawUpright(1, context), platform::PdfContentLimitError);
                EXPECT_EQ(reader->text(0), "fine");
                // text gives an empty string where readText throws, so a caller that must tell a
                // blank page from a refused one needs readText. Page 1 still reads "fine" beside
                // the refused page.
                EXPECT_EQ(reader->text(1), "");
                EXPECT_THROW(reader->readText(1), platform::PdfContentLimitError);
                EXPECT_TRUE(reader->find(1, "deep").empty());
            }
        }
    }
}

namespace {

// Two pages that show the codes of "AB" in a font whose embedded program
// gives those codes the glyphs B and A: their text reads "BA" only when the
// program is read. The program is stored with `entries` and `data`.
std::string swappingFontPdf(const std::string& entries, const std::string& data, bool crossReferenceStream = false)
{
    // The references rely on the order of the add calls. Both pages share content stream 5 and
    // font 3, whose descriptor 7 points to the program in object 8.
    test::PdfWriter w;
    w.add("<< /Type /Catalog /Pages 2 0 R >>");
    w.add("<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>");
    w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Swapping /FirstChar 65 /LastChar 66 /Widths [600 600] "
          "/FontDescriptor 7 0 R >>");
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] "
                             "/Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>";
    w.add(page);
    w.add(test::PdfWriter::stream("", "BT /F1 12 Tf 20 100 Td (AB) Tj ET"));
    w.add(page);
    w.add("<< /Type /FontDescriptor /FontName /Swapping /Flags 4 /FontBBox [0 0 600 700] /ItalicAngle 0 "
          "/Ascent 700 /Descent 0 /CapHeight 700 /StemV 80 /FontFile 8 0 R >>");
    w.add(test::PdfWriter::stream(entries + " /Length2 0 /Length3 0", data));
    return crossReferenceStream ? w.buildWithCrossReferenceStream(1) : w.build(1);
}

// The encoding maps code 65, the letter A in ASCII, to the glyph B and code 66 to A, so "AB" reads
// as "BA". The program stops at eexec with no glyph data after it, which is why the stream gives
// /Length2 and /Length3 as 0.
const std::string swappingProgram = "%!PS-AdobeFont-1.0: Swapping 001\n"
                                    "11 dict begin\n/FontName /Swapping def\n/Encoding 256 array\n"
                                    "0 1 255 {1 index exch /.notdef put} for\ndup 65 /B put\ndup 66 /A put\n"
                                    "readonly def\ncurrentdict end\ncurrentfile eexec\n";

// The closing ">" is the end mark that ASCIIHexDecode expects after the digits.
std::string hex(const std::string& data)
{
    std::string out;
    for (unsigned char c : data)
        out += fmt::format("{:02X}", c);
    return out + ">";
}

// Reads each page with a text-only reader. A file that does not open or a page that is not read as
// is gives a marker string instead, so a failed comparison shows which of the two happened.
std::vector<std::string> textOf(std::shared_ptr<const platform::Bytes> bytes)
{
    auto reader =
        platform::PdfPageReader::open(std::move(bytes), nullptr, -1, platform::PdfPageReader::Opening::onThisThread,
                                      platform::PdfPageReader::Use::text);
    if (!reader)
        return {"unreadable"};
    std::vector<std::string> pages;
    for (int i = 0; i < reader->pageCount(); ++i)
        pages.push_back(reader->readsAsIs(i) ? reader->readText(i) : "not as is");
    return pages;
}

} // namespace

TEST(PdfPageReader, ReadsTheSameTextWithTheFontProgramsStoredDecoded)
{
    const std::string length1 = "/Length1 " + std::to_string(swappingProgram.size());
    const std::string deflated = test::deflate(swappingProgram);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a table", swappingFontPdf("/Filter /FlateDecode " + length1, deflated)},
        {"a stream", swappingFontPdf("/Filter /FlateDecode " + length1, deflated, true)},
        {"two filters", swappingFontPdf("/Filter [/ASCIIHexDecode /FlateDecode] " + length1, hex(deflated))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = std::make_shared<const platform::Bytes>(test::toBytes(c.bytes));
        auto decoded = platform::withFontProgramsDecoded(bytes);
        // Compares the pointers, not the contents: a new buffer means that something was decoded.
        ASSERT_NE(decoded, bytes);
        // The file's own bytes come first, as they were; the program follows
        // as it reads.
        ASSERT_GT(decoded->size(), bytes->size());
        EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), decoded->begin()));
        // The search starts behind the original bytes, so the match has to come from the part that
        // was added.
        EXPECT_NE(std::search(decoded->begin() + static_cast<std::ptrdiff_t>(bytes->size()), decoded->end(),
                              swappingProgram.begin(), swappingProgram.end()),
                  decoded->end());
        EXPECT_EQ(textOf(bytes), (std::vector<std::string>{"BA", "BA"}));
        EXPECT_EQ(textOf(decoded), textOf(bytes));
        EXPECT_EQ(platform::PdfDocument::open(*decoded)->pageCount(), 2);
    }
}

TEST(PdfPageReader, GivesTheBytesAsTheyAreWhenTheFontProgramsAreNotDecodedSafely)
{
    const std::string length1 = "/Length1 " + std::to_string(swappingProgram.size());
    const std::string sound = swappingFontPdf("/Filter /FlateDecode " + length1, test::deflate(swappingProgram));
    std::string damaged = sound;
    // The offset 10 is the length of "startxref\n", so this overwrites the first digit of the
    // cross-reference position. A position of 1234 would become 9234.
    damaged.replace(damaged.rfind("startxref\n") + 10, 1, "9");
    const auto protectedBytes = test::readFileBytes(test::protectedFile(sound, "", "owner"));
    const struct {
        const char* name;
        std::string bytes;
        // 64 MiB unless a case sets its own, which only the case past the budget does.
        std::size_t budget = std::size_t(64) << 20;
    } cases[] = {
        {"protected", std::string(protectedBytes.begin(), protectedBytes.end())},
        {"damaged", damaged},
        {"a program that does not decode", swappingFontPdf("/Filter /FlateDecode " + length1, "not deflated")},
        {"past the budget", sound, swappingProgram.size() - 1},
        {"nothing to decode", swappingFontPdf(length1, swappingProgram)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = std::make_shared<const platform::Bytes>(test::toBytes(c.bytes));
        // The same pointer has to come back, so an unchanged file costs no second copy. The case
        // past the budget allows one byte less than the program needs.
        EXPECT_EQ(platform::withFontProgramsDecoded(bytes, c.budget), bytes);
    }
    // A budget the program fills to the byte is kept.
    auto bytes = std::make_shared<const platform::Bytes>(test::toBytes(sound));
    // Together with the case above this fixes the limit as inclusive: the program's exact size is
    // enough, and one byte less is not.
    EXPECT_NE(platform::withFontProgramsDecoded(bytes, swappingProgram.size()), bytes);
}
