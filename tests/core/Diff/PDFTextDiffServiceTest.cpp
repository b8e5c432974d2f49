/*
 * Tests a line-based comparison of two PDFs from the inside out: first the edit script over plain
 * line lists, then the cutting of raw text into lines, then whole documents compared page by page.
 * The documents are written on the spot by documentWithPages, so the lines of a page are known,
 * and render turns a segment list into one string, so kind, order and text are checked together.
 * The last test feeds compare with bytes, file paths and open documents and checks which error
 * comes back and which side it names.
 */
#include "core/Diff/PDFTextDiffService.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "support/EngineErrors.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::core;
using tanu::test::TestDocument;
using tanu::test::TestPage;

namespace {

using Kind = PDFDiffSegment::Kind;
using Lines = std::vector<std::string>;

// Prefixes a segment with a blank when unchanged, "+" when added and "-" for the remaining kind,
// so B replaced by X between A and C reads " A;-B;+X; C;".
std::string render(const std::vector<PDFDiffSegment>& segments)
{
    std::string out;
    for (const auto& s : segments) {
        out += s.kind == Kind::unchanged ? " " : s.kind == Kind::added ? "+" : "-";
        out += s.text() + ";";
    }
    return out;
}

// A page whose lines are drawn one under another.
TestPage pageWithLines(const Lines& lines)
{
    TestPage page;
    // TL sets the leading that T* moves down by, so the first line has its baseline at y 720, the
    // second at 704, and the extractor meets them as separate lines.
    std::string content = "BT /F1 12 Tf 16 TL 72 720 Td";
    for (const auto& line : lines)
        content += " " + tanu::test::pdfLiteral(line) + " Tj T*";
    page.content = content + " ET";
    // Without lines the stream only sets a fill colour, which gives a page with content but no
    // text.
    if (lines.empty())
        page.content = "0 g";
    return page;
}

std::vector<uint8_t> documentWithPages(const std::vector<Lines>& pages)
{
    TestDocument doc;
    for (const auto& lines : pages)
        doc.pages.push_back(pageWithLines(lines));
    return tanu::test::toBytes(tanu::test::makePdf(doc));
}

} // namespace

TEST(PDFTextDiffServiceTest, LineDifferenceFollowsTheEditScript)
{
    struct Case {
        Lines left, right;
        std::string expected;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, {"A", "X", "C"}, " A;-B;+X; C;"},
        {{}, {}, ""},
        {{}, {"A", "B"}, "+A;+B;"},
        {{"A", "B"}, {}, "-A;-B;"},
        {{"A", "B", "C"}, {"A", "B", "C"}, " A; B; C;"},
        // Repeated lines are matched by the script, not by their first occurrence.
        {{"X", "A", "X", "B"}, {"A", "X", "B", "X"}, "-X; A; X; B;+X;"},
        {{"A", "B", "C", "A", "B", "B", "A"}, {"C", "B", "A", "B", "A", "C"}, "-A;-B; C;+B; A; B;-B; A;+C;"},
        // Removals come before additions within one place of change.
        {{"a", "b"}, {"c", "d"}, "-a;-b;+c;+d;"},
        // Canonically equivalent lines are equal; the left line is kept.
        {{"Caf\xC3\xA9"}, {"Cafe\xCC\x81"}, " Caf\xC3\xA9;"},
        // Different runs of inner spaces make different lines.
        {{"a b"}, {"a  b"}, "-a b;+a  b;"},
    };
    for (const auto& c : cases) {
        auto segments = PDFTextDiffService::diffLines(c.left, c.right);
        EXPECT_EQ(render(segments), c.expected);
        size_t inserted = 0;
        for (const auto& s : segments)
            inserted += s.kind == Kind::added ? 1 : 0;
        // A left line yields exactly one segment, unchanged or removed, so only additions can
        // raise the count: A, B, C against A, X, C gives 3 + 1 = 4.
        EXPECT_EQ(segments.size(), c.left.size() + inserted);
    }
}

TEST(PDFTextDiffServiceTest, NormalizingIgnoresLineEndingsEdgeBlanksAndEmptyLines)
{
    // The result would be the same if \r\n counted as two breaks, because the empty line between
    // them is dropped.
    EXPECT_EQ(PDFTextDiffService::normalizeLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    // Blanks go only at the edges; the two inside "b  c" stay, and the comparison treats them as
    // significant.
    EXPECT_EQ(PDFTextDiffService::normalizeLines("  a \t\n\n \t \n\tb  c\n"), (Lines{"a", "b  c"}));
    // Form feed, vertical tab and U+2028 do not end a line. The literal is split because a "d"
    // right after \xA8 would be read as a further hex digit.
    EXPECT_EQ(PDFTextDiffService::normalizeLines("a\fb\vc\xE2\x80\xA8"
                                                 "d"),
              (Lines{"a\fb\vc\xE2\x80\xA8"
                     "d"}));
    EXPECT_EQ(PDFTextDiffService::normalizeLines(""), Lines{});
    // Two segments are possible only if both lines match; a changed line would add a removal and
    // an addition.
    EXPECT_EQ(PDFTextDiffService::diffLines(PDFTextDiffService::normalizeLines("a\r\n\r\n  b\r\n"),
                                            PDFTextDiffService::normalizeLines("a\nb"))
                  .size(),
              2u);
}

TEST(PDFTextDiffServiceTest, ComparesDocumentsPageByPage)
{
    auto left = documentWithPages({{"Alpha", "Beta", "Gamma"}, {"Second page"}});
    auto same = PDFTextDiffService::compare(left, left);
    ASSERT_EQ(same.pages.size(), 2u);
    EXPECT_EQ(same.totalAdded(), 0);
    EXPECT_EQ(same.totalRemoved(), 0);
    EXPECT_EQ(same.pages[0].unchangedCount(), 3);

    auto right = documentWithPages({{"Alpha", "Delta", "Gamma"}, {"Second page"}, {"Extra", "Page"}});
    auto report = PDFTextDiffService::compare(left, right);
    EXPECT_EQ(report.leftPageCount, 2);
    EXPECT_EQ(report.rightPageCount, 3);
    // The report is as long as the longer document, and a page that one side lacks is compared
    // with no lines, so its text is wholly added or wholly removed.
    ASSERT_EQ(report.pages.size(), 3u);
    EXPECT_EQ(render(report.pages[0].segments()), " Alpha;-Beta;+Delta; Gamma;");
    EXPECT_FALSE(report.pages[1].hasChanges());
    EXPECT_EQ(render(report.pages[2].segments()), "+Extra;+Page;");
    EXPECT_EQ(report.pages[2].pageIndex(), 2);

    auto fewer = PDFTextDiffService::compare(right, left);
    EXPECT_EQ(render(fewer.pages[2].segments()), "-Extra;-Page;");

    // A page without text is not an error.
    auto blank = PDFTextDiffService::compare(documentWithPages({{}}), documentWithPages({{"Hello"}}));
    EXPECT_EQ(render(blank.pages[0].segments()), "+Hello;");
}

TEST(PDFTextDiffServiceTest, ReportsUnreadableAndLockedSides)
{
    auto good = documentWithPages({{"Text"}});
    std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'p', 'd', 'f'};
    // Bytes carry no file name, so the error names the side instead; with paths, below, it names
    // the file.
    tanu::test::expectEngineError([&] { PDFTextDiffService::compare(junk, good); },
                                  VORUdovarError::failedToLoadDocument("Original PDF"));
    tanu::test::expectEngineError([&] { PDFTextDiffService::compare(good, junk); },
                                  VORUdovarError::failedToLoadDocument("Comparison PDF"));

    auto dir = tanu::test::makeTempDir();
    tanu::test::writeFileBytes(dir / "good.pdf", good);
    tanu::test::writeFileBytes(dir / "junk.pdf", junk);
    // Both paths are bad here, and the error names the left one, so the left side is loaded first.
    tanu::test::expectEngineError([&] { PDFTextDiffService::compare(dir / "junk.pdf", dir / "missing.pdf"); },
                                  VORUdovarError::failedToLoadDocument("junk.pdf"));
    tanu::test::expectEngineError([&] { PDFTextDiffService::compare(dir / "good.pdf", dir / "missing.pdf"); },
                                  VORUdovarError::failedToLoadDocument("missing.pdf"));

    // Opening an encrypted file without its password still gives a document, only a locked one, so
    // compare has to refuse it by its state. The error does not say which side is locked.
    auto document = tanu::platform::PdfDocument::open(good);
    auto locked = tanu::platform::PdfDocument::open(
        document->bytes(tanu::platform::PdfWriteOptions::encrypted("secret", "owner")));
    ASSERT_TRUE(locked && locked->isLocked());
    tanu::test::expectEngineError([&] { PDFTextDiffService::compare(*document, *locked); },
                                  VORUdovarError::documentLocked());
}
