// scrub-metadata, bates, crop and diff, run as the real program on files the
// tests write, with the outputs inspected by poppler's command-line tools.
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

// The arguments go to the shell as they stand, so callers wrap each path in q() and quote any
// value that holds spaces. Only the program's own path, built from TANU_RUN_DIR, is quoted here.
CommandResult tanupdf(const std::string& arguments)
{
    return runCommand(shellQuote(std::string(TANU_RUN_DIR) + "/bin/tanupdf") + " " + arguments);
}

std::string q(const fs::path& path)
{
    return shellQuote(path.string());
}

// "/" as the program's JSON writes it.
std::string jsonPath(const fs::path& path)
{
    // Only the slash is escaped, so /tmp/a becomes \/tmp\/a. A quote or backslash in the path
    // would pass through unchanged and no longer match JSON, which the expected strings rely on
    // not happening.
    std::string out;
    for (char c : path.string())
        out += c == '/' ? std::string("\\/") : std::string(1, c);
    return out;
}

// Hands back standard output alone, dropping the exit code and the error text. Tests that look for
// something missing from the result therefore also look for a line that must be there.
std::string pdfinfo(const fs::path& file, const std::string& options = "")
{
    return runCommand("pdfinfo " + options + " " + q(file)).out;
}

// Builds one text block that starts at (72, 720) and moves down by the gap after each line. With a
// gap of 16 the lines sit at 720, 704 and 688. An empty string draws nothing but still takes its
// step down, which is how the diff test makes blank space.
TestPage pageWithLines(const std::vector<std::string>& lines, double gap = 16)
{
    TestPage page;
    std::string content = "BT /F1 12 Tf " + std::to_string(gap) + " TL 72 720 Td";
    for (const auto& line : lines)
        content += " " + pdfLiteral(line) + " Tj T*";
    page.content = content + " ET";
    return page;
}

// Returns the path it was given, so that writing a fixture can be nested in an initialiser or a
// table of cases.
fs::path writePdf(const fs::path& path, const TestDocument& document)
{
    writeFileBytes(path, toBytes(makePdf(document)));
    return path;
}

// The document outline and a link annotation on page 1, for checks that they survive.
TestDocument withOutlineAndLink(int pages)
{
    // There must be at least one page, because the link and the outline's destination both refer
    // to the first. The two outline objects take the places OBJ0 and OBJ1, so an object that a
    // caller appends to extraObjects is OBJ2.
    TestDocument doc;
    for (int i = 1; i <= pages; ++i) {
        TestPage page;
        page.text = "Page " + std::to_string(i);
        doc.pages.push_back(page);
    }
    doc.pages[0].annots = {"<< /Type /Annot /Subtype /Link /Rect [72 700 200 720] /Border [0 0 0] "
                           "/A << /S /URI /URI (https://example.com/) >> >>"};
    doc.catalog = "/Outlines OBJ0";
    doc.extraObjects = {"<< /Type /Outlines /First OBJ1 /Last OBJ1 /Count 1 >>",
                        "<< /Title (Chapter One) /Parent OBJ0 /Dest [PAGE0 /Fit] >>"};
    return doc;
}

// Measured in points from the top of the page, so yMin is the upper edge of the word and yMax the
// lower one.
struct WordBox {
    double xMin, yMin, xMax, yMax;
};

// Where pdftotext finds `word` on a page (top-down coordinates), if at all.
std::optional<WordBox> findWord(const fs::path& file, int page, const std::string& word)
{
    // Giving the same number as first and last page limits the output to that page. The text is
    // kept in a named variable because the regex iterators and their matches point into it.
    auto html =
        runCommand("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + q(file) + " -")
            .out;
    // The delimiter "re" is needed because the pattern itself contains a closing bracket followed
    // by a quote, which would end a plain raw string. The number groups take digits and dots only,
    // so a word with a negative coordinate is not matched.
    std::regex pattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    // The first word equal to the whole search text wins. A longer word that merely contains it
    // does not count, so looking for 1 does not stop at 12.
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
        if ((*it)[5] == word)
            return WordBox{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
    return std::nullopt;
}

} // namespace

TEST(ScrubMetadataCommandTest, LeavesNoMetadataProducerOrDate)
{
    auto dir = makeTempDir();
    TestDocument doc;
    doc.pages = {textPage(612, 792, "First"), textPage(612, 792, "Second", 90)};
    doc.info = "/Title (Secret Title) /Author (Jane Roe) /Subject (Merger) /Keywords (alpha, beta) "
               "/Creator (WordProc) /Producer (PdfMaker 9) /CreationDate (D:20200101000000Z)";
    std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><dc:creator>Jane Roe</dc:creator></x:xmpmeta>";
    doc.extraObjects = {PdfWriter::stream("/Type /Metadata /Subtype /XML", xmp)};
    doc.catalog = "/Metadata OBJ0";
    auto input = writePdf(dir / "t.pdf", doc);
    // Proves that pdfinfo can see the author in the input. Without this, the absence of the name
    // from the output would show nothing.
    ASSERT_NE(pdfinfo(input).find("Jane Roe"), std::string::npos);

    auto result = tanupdf("scrub-metadata " + q(input) + " " + q(dir / "s.pdf"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto size = fs::file_size(dir / "s.pdf");
    EXPECT_EQ(result.out,
              "Scrubbed metadata -> " + (dir / "s.pdf").string() + " (" + std::to_string(size) + " bytes)\n");

    std::string info = pdfinfo(dir / "s.pdf");
    // The labels with a colon check that the whole field is gone, not just its old value. The
    // input has no ModDate, and the two library names do not occur in it either, so these entries
    // catch traces added while writing the output.
    for (const char* gone : {"Secret", "Jane", "Merger", "alpha", "WordProc", "PdfMaker",
                             "Producer:", "CreationDate:", "ModDate:", "cairo", "qpdf"})
        EXPECT_EQ(info.find(gone), std::string::npos) << gone << "\n" << info;
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_EQ(pdfinfo(dir / "s.pdf", "-meta"), "");
    // Given a page range, pdfinfo prints a size and rotation for each page. The second page went
    // in as 612 x 792 turned by 90 and must come out as 792 x 612 with rotation 0, so the turn has
    // moved into the page itself.
    std::string sizes = pdfinfo(dir / "s.pdf", "-f 1 -l 2");
    EXPECT_NE(sizes.find("Page    1 size:  612 x 792 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    2 size:  792 x 612 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    2 rot:   0"), std::string::npos) << sizes;
    // The words must still be extractable as text, which a page turned into a picture would not
    // allow.
    EXPECT_NE(runCommand("pdftotext " + q(dir / "s.pdf") + " -").out.find("Second"), std::string::npos);

    // In JSON mode the summary gives just the file name, while the output member holds the full
    // path. The plain message above prints the full path instead. The size is read from the second
    // output file, not assumed equal to the first.
    auto json = tanupdf("scrub-metadata " + q(input) + " " + q(dir / "s2.pdf") + " --json");
    EXPECT_EQ(json.out, "{\"byteSize\":" + std::to_string(fs::file_size(dir / "s2.pdf")) +
                            ",\"ok\":true,\"output\":\"" + jsonPath(dir / "s2.pdf") +
                            "\",\"summary\":\"Scrubbed metadata -> s2.pdf (" +
                            std::to_string(fs::file_size(dir / "s2.pdf")) + " bytes)\"}\n");
}

TEST(ScrubMetadataCommandTest, FailuresWriteNothing)
{
    auto dir = makeTempDir();
    writeFileBytes(dir / "junk.pdf", toBytes("not a pdf"));
    auto junk = tanupdf("scrub-metadata " + q(dir / "junk.pdf") + " " + q(dir / "out.pdf"));
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_EQ(junk.err, "Error: Could not open PDF at " + (dir / "junk.pdf").string() + "\n");

    auto plain = tanu::platform::PdfDocument::open(toBytes(makeNumberedPdf(1)));
    // A user password is set, so the file cannot be opened without it. That leads to a different
    // error from the one for bytes that are not a PDF.
    writeFileBytes(dir / "locked.pdf", plain->bytes(tanu::platform::PdfWriteOptions::encrypted("pw", "pw")));
    auto locked = tanupdf("scrub-metadata " + q(dir / "locked.pdf") + " " + q(dir / "out.pdf") + " --json");
    EXPECT_EQ(locked.exitCode, 1);
    // With --json the error is expected on standard output as an object; without it, the plain
    // message goes to standard error.
    EXPECT_EQ(locked.out, "{\"error\":\"This PDF is password-protected. Unlock it before editing.\",\"ok\":false}\n");
    // Both failing runs above name the same output, so one check covers the two of them.
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));

    // The input is the locked file, yet the usage message is what comes back, so a missing output
    // argument is reported ahead of any trouble with the file.
    auto usage = tanupdf("scrub-metadata " + q(dir / "locked.pdf"));
    EXPECT_EQ(usage.err, "Error: Usage: tanupdf scrub-metadata <in.pdf> <out.pdf> [--json]\n");
}

TEST(BatesCommandTest, StampsEveryPageAndReportsTheRange)
{
    auto dir = makeTempDir();
    writeFileBytes(dir / "in12.pdf", toBytes(makeNumberedPdf(12)));
    // No numbering flags are given, so this fixes the defaults: the prefix BATES-, a start of 1
    // and six digits.
    auto result = tanupdf("bates " + q(dir / "in12.pdf") + " " + q(dir / "b.pdf") + " --json");
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    EXPECT_EQ(result.out, "{\"firstStamp\":\"BATES-000001\",\"lastStamp\":\"BATES-000012\",\"ok\":true,\"output\":\"" +
                              jsonPath(dir / "b.pdf") +
                              "\",\"pageCount\":12,\"summary\":\"Applied Bates BATES-000001\u2026BATES-000012 across "
                              "12 page(s)\"}\n");

    auto text =
        tanupdf("bates " + q(dir / "in12.pdf") + " " + q(dir / "exh.pdf") + " --prefix EXH- --start 100 --digits 4");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
              "Applied Bates EXH-0100\u2026EXH-0111 across 12 page(s) -> " + (dir / "exh.pdf").string() + "\n");
    for (int page = 1; page <= 12; ++page) {
        // Page 1 gives 99 + 1, so EXH-0100, and page 12 gives EXH-0111, the last stamp named in
        // the message.
        std::string stamp = fmt::format("EXH-{:04}", 99 + page);
        auto box = findWord(dir / "exh.pdf", page, stamp);
        ASSERT_TRUE(box) << stamp;
        // Bottom right, 24 points from the right edge, baseline 24 points up.
        EXPECT_NEAR(box->xMax, 612 - 24, 3.5) << stamp;
        // The lower edge of the word must lie between 767 and 773. The baseline is at 792 - 24 =
        // 768 from the top, and the box reaches a little below it to leave room for descenders.
        EXPECT_GT(box->yMax, 792 - 24 - 1);
        EXPECT_LT(box->yMax, 792 - 24 + 5);
        // The page's own number must still be found as a word of its own, so the stamp is added to
        // the content rather than replacing it.
        EXPECT_TRUE(findWord(dir / "exh.pdf", page, std::to_string(page)));
    }
    // qpdf exits with 0 only if it has neither errors nor warnings to report.
    EXPECT_EQ(runCommand("qpdf --check " + q(dir / "exh.pdf")).exitCode, 0);
}

TEST(BatesCommandTest, UnusableFlagsFallBackToTheDefaults)
{
    auto dir = makeTempDir();
    auto input = writePdf(dir / "in.pdf", withOutlineAndLink(2));
    // A double sign, a fraction and a position in the wrong letter case each give way to the
    // default: start 1, six digits, bottom right. The suffix -X shows that a value may itself
    // begin with a dash.
    auto result = tanupdf("bates " + q(input) + " " + q(dir / "b.pdf") +
                          " --start +-5 --digits 2.5 --position TopLeft --suffix -X --json");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"firstStamp\":\"BATES-000001-X\",\"lastStamp\":\"BATES-000002-X\""), std::string::npos)
        << result.out;
    auto box = findWord(dir / "b.pdf", 1, "BATES-000001-X");
    ASSERT_TRUE(box);
    EXPECT_GT(box->xMin, 400); // bottom right, not top left
    EXPECT_GT(box->yMin, 700);

    auto top = tanupdf("bates " + q(input) + " " + q(dir / "t.pdf") +
                       " --position topLeft --prefix '' --start -4 --digits +4");
    ASSERT_EQ(top.exitCode, 0) << top.err;
    // Page 2 bears 0001, so the count began at 0: a start of -4 is raised to 0 and not replaced by
    // the default of 1, which would give 0002 here. The signed +4 is accepted as four digits.
    auto topBox = findWord(dir / "t.pdf", 2, "0001");
    ASSERT_TRUE(topBox);
    EXPECT_NEAR(topBox->xMin, 24, 2);
    EXPECT_LT(topBox->yMin, 30);

    // The outline and the link survive the stamping.
    auto stamped = tanu::platform::PdfDocument::openFile(dir / "b.pdf");
    ASSERT_TRUE(stamped);
    auto outline = stamped->outlineRoot();
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->children.size(), 1u);
    EXPECT_EQ(outline->children[0].label, "Chapter One");
    EXPECT_EQ(stamped->page(0)->annotations().size(), 1u);
}

TEST(CropCommandTest, ClampsMarginsAndKeepsTheOutline)
{
    auto dir = makeTempDir();
    auto input = writePdf(dir / "a.pdf", withOutlineAndLink(3));
    // Three kinds of bad margin in one run: 50 is cut to the limit of 35 percent, -3 is raised to
    // 0, and x, which is no number, counts as 0.
    auto result = tanupdf("crop " + q(input) + " " + q(dir / "c.pdf") + " --top 50 --left -3 --right x --json");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "{\"ok\":true,\"output\":\"" + jsonPath(dir / "c.pdf") +
                              "\",\"pageCount\":3,\"summary\":\"Cropped c.pdf non-destructively (T:35.0% B:0.0% "
                              "L:0.0% R:0.0%)\"}\n");
    std::string sizes = pdfinfo(dir / "c.pdf", "-f 1 -l 3");
    // 35 percent of 792 is 277.2, which leaves 514.8. The width stays at 612 because both side
    // margins ended up as 0.
    EXPECT_NE(sizes.find("Page    1 size:  612 x 514.8 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    3 size:  612 x 514.8 pts"), std::string::npos) << sizes;

    auto cropped = tanu::platform::PdfDocument::openFile(dir / "c.pdf");
    ASSERT_TRUE(cropped && cropped->outlineRoot());
    EXPECT_EQ(cropped->outlineRoot()->children.at(0).label, "Chapter One");
    EXPECT_EQ(cropped->page(0)->annotations().size(), 1u);
    EXPECT_EQ(runCommand("qpdf --check " + q(dir / "c.pdf")).exitCode, 0);

    // Values beyond the range of a double read as infinite, tiny ones as 0.
    auto huge = tanupdf("crop " + q(input) + " " + q(dir / "h.pdf") +
                        " --top 1e400 --bottom -1e400 --left 1e-400 --right +7 --json");
    ASSERT_EQ(huge.exitCode, 0) << huge.err;
    EXPECT_NE(huge.out.find("(T:35.0% B:0.0% L:0.0% R:7.0%)"), std::string::npos) << huge.out;

    // Only page 2 is cropped. Its width becomes 612 less 10 percent, 550.8, and its height 792
    // less 12.25 percent, which is 97.02, so 694.98. Pages 1 and 3 must keep their full size.
    auto text = tanupdf("crop " + q(input) + " " + q(dir / "d.pdf") + " --left 10 --bottom 12.25 --pages 2");
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "Cropped " + (dir / "d.pdf").string() + " non-destructively.\n");
    sizes = pdfinfo(dir / "d.pdf", "-f 1 -l 3");
    EXPECT_NE(sizes.find("Page    1 size:  612 x 792 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    2 size:  550.8 x 694.98 pts"), std::string::npos) << sizes;
    EXPECT_NE(sizes.find("Page    3 size:  612 x 792 pts"), std::string::npos) << sizes;
}

TEST(CropCommandTest, CropsRotatedPagesByTheirUprightEdges)
{
    auto dir = makeTempDir();
    TestDocument doc;
    doc.pages = {textPage(612, 792, "Turned", 90)};
    auto input = writePdf(dir / "r.pdf", doc);
    auto result = tanupdf("crop " + q(input) + " " + q(dir / "c.pdf") + " --top 25");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Upright the page is 792 wide and 612 high; a quarter of the height goes
    // from the upright top, which is the left edge of the unturned page.
    auto cropped = tanu::platform::PdfDocument::openFile(dir / "c.pdf");
    ASSERT_TRUE(cropped);
    // The rectangle is x, y, width and height. A quarter of 612 is 153, so the box starts there
    // and is 612 - 153 = 459 wide, at full height. The rotation stays at 90: the box is fitted to
    // the unturned page.
    EXPECT_EQ(cropped->page(0)->cropBox(), (tanu::platform::Rect{153, 0, 459, 792}));
    EXPECT_EQ(cropped->page(0)->rotation(), 90);
}

TEST(CropCommandTest, AppendsTheChangedPagesToAPlainFileOfOneRevisionOnly)
{
    // The file's own bytes with the changes appended only where that writes
    // the same document: one revision, its cross-reference data a stream,
    // the information an object of its own (blanked). Every output is the
    // cropped document without the information.
    auto dir = makeTempDir();
    // The extra object lands after the two outline objects, so the catalog text can refer to it as
    // OBJ2. That text is added to the entry for the outline, which has to stay for the checks at
    // the end.
    auto document = [](const std::string& info, const std::string& extra = "", const std::string& catalog = "") {
        TestDocument doc = withOutlineAndLink(3);
        doc.info = info;
        doc.catalog += catalog;
        if (!extra.empty())
            doc.extraObjects.push_back(extra);
        doc.crossReferenceStream = true;
        return doc;
    };
    const std::string secret = "/Title (Secret Title) /Author (Secret Author)";
    auto once = writePdf(dir / "once.pdf", document(secret));
    // Derives a variant of the one-revision file with qpdf. It uses EXPECT because gtest's ASSERT
    // macros return without a value and cannot stand in a lambda that returns a path.
    auto byQpdf = [&](const std::string& name, const std::string& options) {
        auto made = runCommand(
            fillWords("qpdf OPTIONS IN OUT", {{"OPTIONS", options}, {"IN", q(once)}, {"OUT", q(dir / name)}}));
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return dir / name;
    };
    // A crop without margins still appends a revision to this file, which yields the input for the
    // case of two revisions. The /Prev entry in the trailer confirms that it really has an earlier
    // one.
    ASSERT_EQ(tanupdf("crop " + q(once) + " " + q(dir / "twice.pdf")).exitCode, 0);
    ASSERT_NE(runCommand("qpdf --show-object=trailer " + q(dir / "twice.pdf")).out.find("/Prev"), std::string::npos);
    TestDocument table = document(secret);
    // The same document with a classic cross-reference table, so this case differs from the first
    // in that respect alone.
    table.crossReferenceStream = false;
    struct Case {
        std::string name;
        fs::path input;
        // Whether the output is expected to continue the input's own bytes; when false, the file
        // must have been written anew.
        bool appended;
    };
    const std::vector<Case> cases = {
        {"one revision", once, true},
        {"two revisions", dir / "twice.pdf", false},
        {"a table", writePdf(dir / "table.pdf", table), false},
        // The string is object 12: after the catalog, the page tree, the
        // font, three pages with their content and the outline's two items.
        {"information of indirect values", writePdf(dir / "indirect.pdf", document("/Title 12 0 R", "(Secret Title)")),
         false},
        {"XMP metadata",
         writePdf(dir / "xmp.pdf",
                  document("/Title (T)", PdfWriter::stream("/Type /Metadata /Subtype /XML", "<x>Secret Author</x>"),
                           " /Metadata OBJ2")),
         false},
        {"information packed in an object stream", byQpdf("packed.pdf", "--object-streams=generate"), false},
        {"linearised", byQpdf("linear.pdf", "--linearize"), false},
        {"protected", byQpdf("protected.pdf", "--encrypt '' owner 256 --"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = dir / ("cropped-" + c.input.filename().string());
        auto result = tanupdf("crop " + q(c.input) + " " + q(output) + " --top 10");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto in = readFileBytes(c.input), out = readFileBytes(output);
        const std::string written(out.begin(), out.end());
        // Compares the input's last 30 bytes with those at the same offset in the output. The
        // whole file cannot be compared, since blanking the information changes bytes further up.
        // The size test comes first so that the comparison does not run past the end of a shorter
        // output.
        EXPECT_EQ(out.size() > in.size() &&
                      std::equal(in.end() - 30, in.end(), out.begin() + (in.end() - in.begin() - 30)),
                  c.appended);
        EXPECT_EQ(runCommand("qpdf --check " + q(output)).exitCode, 0);
        // Searches the raw bytes, because an appended file still holds its first revision, where
        // pdfinfo would not show a leftover title.
        EXPECT_EQ(written.find("Secret"), std::string::npos);
        std::string sizes = pdfinfo(output, "-f 1 -l 3");
        EXPECT_NE(sizes.find("Page    1 size:  612 x 712.8 pts"), std::string::npos) << sizes;
        EXPECT_NE(sizes.find("Page    3 size:  612 x 712.8 pts"), std::string::npos) << sizes;
        // Needed beside the byte search: the XMP case has the title T, which a search for Secret
        // would miss.
        EXPECT_EQ(sizes.find("Title:"), std::string::npos) << sizes;
        auto cropped = tanu::platform::PdfDocument::openFile(output);
        ASSERT_TRUE(cropped && cropped->outlineRoot());
        // Cropping keeps the protection of a protected file and adds none to the others.
        EXPECT_EQ(cropped->isEncrypted(), c.name == "protected");
        EXPECT_EQ(cropped->outlineRoot()->children.at(0).label, "Chapter One");
        EXPECT_EQ(cropped->page(0)->annotations().size(), 1u);
    }
}

TEST(CropCommandTest, InvalidRangeFailsWithoutOutput)
{
    auto dir = makeTempDir();
    writeFileBytes(dir / "a.pdf", toBytes(makeNumberedPdf(3)));
    // The quotes keep the spaces in the argument, and the message shows the range without them.
    // Page 9 lies beyond the three pages, so nothing is left to crop.
    auto result = tanupdf("crop " + q(dir / "a.pdf") + " " + q(dir / "c.pdf") + " --pages ' 9 '");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: Invalid page range expression: \"9\". Example: 1-3, 5, 7-9\n");
    EXPECT_FALSE(fs::exists(dir / "c.pdf"));
}

TEST(DiffCommandTest, ReportsLineChangesPerPage)
{
    auto dir = makeTempDir();
    TestDocument a, spaced, changed;
    a.pages = {pageWithLines({"Alpha", "Beta", "Gamma"}), pageWithLines({"Second"})};
    // The same words in another layout: two empty lines push Beta from 704 down to 672, and the
    // second page has a wider line gap. The comparison must ignore such spacing.
    spaced.pages = {pageWithLines({"Alpha", "", "", "Beta", "Gamma"}, 16), pageWithLines({"Second"}, 40)};
    changed.pages = {pageWithLines({"Alpha", "Beta", "Gamma"}), pageWithLines({"Changed"})};
    writePdf(dir / "a.pdf", a);
    writePdf(dir / "spaced.pdf", spaced);
    writePdf(dir / "b.pdf", changed);

    auto same = tanupdf("diff " + q(dir / "a.pdf") + " " + q(dir / "a.pdf") + " --json");
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "{\"addedLines\":0,\"identical\":true,\"leftPages\":2,\"ok\":true,\"removedLines\":0,"
                        "\"rightPages\":2,\"summary\":\"Diff: +0 \\/ -0 line(s) across 2 page(s)\"}\n");

    auto blank = tanupdf("diff " + q(dir / "a.pdf") + " " + q(dir / "spaced.pdf") + " --json");
    EXPECT_NE(blank.out.find("\"identical\":true"), std::string::npos) << blank.out;

    // One replaced line counts as both an addition and a removal. The exit code stays 0 although
    // the files differ, unlike that of the Unix diff tool, so scripts have to read the counts.
    auto differ = tanupdf("diff " + q(dir / "a.pdf") + " " + q(dir / "b.pdf"));
    EXPECT_EQ(differ.exitCode, 0);
    EXPECT_EQ(differ.out, "Diff a.pdf vs b.pdf: +1 / -1 line(s)\n");

    auto missing = tanupdf("diff " + q(dir / "a.pdf") + " " + q(dir / "none.pdf"));
    EXPECT_EQ(missing.exitCode, 1);
    // The message names the file without its folder, whereas scrub-metadata prints the full path
    // for a file it cannot open.
    EXPECT_EQ(missing.err, "Error: Could not open PDF document: none.pdf\n");
}
