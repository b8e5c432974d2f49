/*
 * Checks merge and split by running them in process and then examining the files they write. Page
 * order is read back with PdfDocument, while file structure and bookmarks are checked with qpdf
 * and mutool, so that a mistake shared by the program's writer and reader does not pass unnoticed.
 * Source documents are generated as text, either as numbered pages or with a hand-written outline.
 * The refusal tests also compare the input's bytes before and after, or check that no output
 * appeared.
 */
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include "CommandTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tanu;
using namespace tanu::test;

namespace {
// qpdf exits with 0 only when it has neither errors nor warnings, so a file it merely had to
// repair does not pass.
bool qpdfCheck(const std::filesystem::path& file)
{
    return runCommand("qpdf --check " + shellQuote(file.string())).exitCode == 0;
}

// Seven characters are enough to tell "Page 1" from "Page 10". A file that does not open gives an
// empty list, which then differs from the expected one.
std::vector<std::string> firstWords(const std::filesystem::path& file)
{
    std::vector<std::string> out;
    auto doc = platform::PdfDocument::openFile(file);
    for (int i = 0; doc && i < doc->pageCount(); ++i)
        out.push_back(doc->page(i)->text().substr(0, 7));
    return out;
}
// Numbered pages ("Page 1"…) with the outline objects given (OBJ0 is the
// outline root; PAGE<n> names page n, 0-based).
std::string withOutline(int pages, std::vector<std::string> outline, const std::string& catalog = "")
{
    TestDocument doc;
    for (int i = 1; i <= pages; ++i) {
        TestPage page;
        page.text = "Page " + std::to_string(i);
        doc.pages.push_back(page);
    }
    doc.catalog = "/Outlines OBJ0 " + catalog;
    doc.extraObjects = std::move(outline);
    return makePdf(doc);
}

// The outline as qpdf reads it: "title>page" (page from 1, 0 for none),
// children indented by two spaces, one item a line.
std::string outlineByQpdf(const std::filesystem::path& file)
{
    auto r = runCommand("qpdf --json=2 --json-key=outlines " + shellQuote(file.string()));
    std::string out;
    // A std::function, because the lambda calls itself by name for the children and has to capture
    // that name by reference.
    std::function<void(const platform::Json&, int)> walk = [&](const platform::Json& items, int depth) {
        for (const auto& item : items.asArray()) {
            const platform::Json* page = item.find("destpageposfrom1");
            // An item without a target page may have the key absent or null; both are written as
            // 0.
            out += std::string(static_cast<size_t>(2 * depth), ' ') + item.find("title")->asString() + ">" +
                   std::to_string(page && !page->isNull() ? page->asInt() : 0) + "\n";
            walk(*item.find("kids"), depth + 1);
        }
    };
    walk(*platform::Json::parse(r.out).find("outlines"), 0);
    return out;
}
} // namespace

TEST(MergeCommand, KeepsEachInputsBookmarksInInputOrder)
{
    auto dir = makeTempDir("merge-outline");
    // A named destination, an open item with a child.
    writeFileBytes(dir / "a.pdf",
                   toBytes(withOutline(2,
                                       {"<< /Type /Outlines /First OBJ1 /Last OBJ1 /Count 2 >>",
                                        "<< /Title (A one) /Parent OBJ0 /Dest [PAGE0 /Fit] /First OBJ2 /Last OBJ2 "
                                        "/Count 1 >>",
                                        "<< /Title (A two) /Parent OBJ1 /Dest /second >>"},
                                       "/Dests << /second [PAGE1 /Fit] >>")));
    // A closed heading without a destination, a GoTo action, a web link.
    writeFileBytes(dir / "b.pdf",
                   toBytes(withOutline(3, {"<< /Type /Outlines /First OBJ1 /Last OBJ3 /Count 2 >>",
                                           "<< /Title (B part) /Parent OBJ0 /Next OBJ3 /First OBJ2 /Last OBJ2 "
                                           "/Count -1 >>",
                                           "<< /Title (B three) /Parent OBJ1 /A << /S /GoTo /D [PAGE2 /XYZ 0 700 0] "
                                           ">> >>",
                                           "<< /Title (B site) /Parent OBJ0 /Prev OBJ1 /A << /S /URI /URI "
                                           "(https://example.com/) >> >>"})));
    auto out = dir / "out.pdf";
    // a.pdf is given twice, so the same bookmarks have to appear twice, with each copy leading to
    // its own pages.
    auto r =
        runCli({"merge", out.string(), (dir / "a.pdf").string(), (dir / "b.pdf").string(), (dir / "a.pdf").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qpdfCheck(out));
    // Page numbers shift by the pages merged before: a.pdf has 2 pages, so page 3 of b.pdf becomes
    // 5, and the second copy of a.pdf starts after 2 + 3 pages, at 6. B part and B site have no
    // target page and show 0.
    EXPECT_EQ(outlineByQpdf(out), "A one>1\n  A two>2\nB part>0\n  B three>5\nB site>0\nA one>6\n  A two>7\n");
    auto shown = runCommand("mutool show " + shellQuote(out.string()) + " outline").out;
    // qpdf's listing shows 0 for a web link just as for a missing destination, so mutool is asked
    // whether the link itself survived.
    EXPECT_NE(shown.find("\"B site\"\thttps://example.com/"), std::string::npos) << shown;
    // mutool marks an open item "-", a closed one "+".
    EXPECT_NE(shown.find("-\t\"A one\""), std::string::npos) << shown;
    // The sign of /Count carries the state: A one has 1 and stays open, B part has -1 and stays
    // closed.
    EXPECT_NE(shown.find("+\t\"B part\""), std::string::npos) << shown;
}

TEST(SplitCommand, KeepsTheBookmarksOfKeptPages)
{
    auto dir = makeTempDir("split-outline");
    auto ten = dir / "ten.pdf";
    writeFileBytes(ten, toBytes(withOutline(10, {"<< /Type /Outlines /First OBJ1 /Last OBJ3 /Count 4 >>",
                                                 "<< /Title (Early) /Parent OBJ0 /Next OBJ3 /Dest [PAGE0 /Fit] "
                                                 "/First OBJ2 /Last OBJ2 /Count 1 >>",
                                                 "<< /Title (Six) /Parent OBJ1 /Dest [PAGE5 /Fit] >>",
                                                 "<< /Title (Late) /Parent OBJ0 /Prev OBJ1 /Next OBJ4 "
                                                 "/Dest [PAGE8 /Fit] >>",
                                                 "<< /Title (Seven) /Parent OBJ0 /Prev OBJ3 "
                                                 "/Dest [PAGE6 /XYZ 0 700 0] >>"})));
    auto out = dir / "s.pdf";
    // The kept pages are 5, 6, 7, 8 and 6 again, in output positions 1 to 5. Six leads to position
    // 2, the first copy of its page, and not to position 5.
    auto r = runCli({"split", ten.string(), "5-8, 6", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qpdfCheck(out));
    // Early and Late lead out of the pages kept; Early's kept child takes its place.
    EXPECT_EQ(outlineByQpdf(out), "Six>2\nSeven>3\n");
    // No bookmark leads to page 10, so the new file has an empty outline. The output path already
    // exists from the first split and is replaced.
    auto none = runCli({"split", ten.string(), "10", out.string()});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(outlineByQpdf(out), "");
}

TEST(MergeCommand, MergesInputsIntoTheFirstPath)
{
    auto dir = makeTempDir("merge");
    writeFileBytes(dir / "one.pdf", toBytes(makeNumberedPdf(1)));
    writeFileBytes(dir / "two.pdf", toBytes(makeNumberedPdf(2)));
    auto out = dir / "out.pdf";
    // one.pdf comes first and last, so the total is 1 + 2 + 1 = 4 pages from 3 inputs.
    auto r = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "two.pdf").string(),
                     (dir / "one.pdf").string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.out;
    // The JSON output field holds the whole path with escaped slashes, while the summary holds
    // just the file name.
    EXPECT_NE(r.out.find("\"output\":\"" + jsonEscapedSlashes(out.string()) + "\""), std::string::npos) << r.out;
    auto j = r.json();
    EXPECT_EQ(j["inputCount"].asInt(), 3);
    EXPECT_EQ(j["pageCount"].asInt(), 4);
    EXPECT_EQ(j["summary"].asString(), "Merged 3 PDFs (4 pages) -> out.pdf");
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Page 1", "Page 1", "Page 2", "Page 1"}));

    auto text = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "two.pdf").string()});
    // The plain message prints the whole output path, unlike the JSON summary. This run also
    // replaces the out.pdf written above.
    EXPECT_EQ(text.out, "Merged 2 PDFs (3 pages) -> " + out.string() + "\n");
    // One input is not enough: merge asks for an output and at least two inputs.
    EXPECT_EQ(runCli({"merge", out.string(), (dir / "one.pdf").string()}).err,
              "Error: Usage: tanupdf merge <out.pdf> <in1.pdf> <in2.pdf> [...] [--json]\n");
}

TEST(MergeCommand, RefusesToOverwriteAnInputAndWritesNothingOnFailure)
{
    auto dir = makeTempDir("merge");
    writeFileBytes(dir / "one.pdf", toBytes(makeNumberedPdf(1)));
    writeFileBytes(dir / "two.pdf", toBytes(makeNumberedPdf(2)));
    writeFileBytes(dir / "junk.pdf", toBytes("junk"));
    auto before = readFileBytes(dir / "one.pdf");
    // The output named again through another spelling.
    auto r =
        runCli({"merge", (dir / "." / "one.pdf").string(), (dir / "one.pdf").string(), (dir / "two.pdf").string()});
    EXPECT_EQ(r.status, 1);
    // The message gives the path as it was spelled for the input, without the extra "." used for
    // the output, so the two were matched as files and not as strings.
    EXPECT_EQ(r.err, "Error: Refusing to overwrite the input file " + (dir / "one.pdf").string() + "\n");
    EXPECT_EQ(readFileBytes(dir / "one.pdf"), before);

    auto out = dir / "out.pdf";
    // The unreadable file comes second, after an input that opens, and still no partial output may
    // be left behind.
    auto bad = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "junk.pdf").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Error: Could not open PDF document: junk.pdf\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // The directory "missing" does not exist and is not created, so both inputs open and it is the
    // writing that fails.
    auto unwritable =
        runCli({"merge", (dir / "missing" / "o.pdf").string(), (dir / "one.pdf").string(), (dir / "two.pdf").string()});
    EXPECT_EQ(unwritable.err, "Error: Failed to write merged PDF to " + (dir / "missing" / "o.pdf").string() + "\n");
}

TEST(SplitCommand, WritesTheSelectedPages)
{
    auto dir = makeTempDir("split");
    auto ten = dir / "ten.pdf";
    writeFileBytes(ten, toBytes(makeNumberedPdf(10)));
    auto out = dir / "s.pdf";
    auto r = runCli({"split", ten.string(), "1-3, 5", out.string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.out;
    auto j = r.json();
    // The range "1-3, 5" selects 3 + 1 pages. The range and the summary repeat it as typed, with
    // its space.
    EXPECT_EQ(j["pageCount"].asInt(), 4);
    EXPECT_EQ(j["range"].asString(), "1-3, 5");
    EXPECT_EQ(j["summary"].asString(), "Split pages '1-3, 5' (4 pages) -> s.pdf");
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 5"}));
    EXPECT_EQ(runCli({"split", ten.string(), "2", out.string()}).out,
              "Split pages '2' (1 pages) -> " + out.string() + "\n");

    // The input's bytes are kept to show that a refused split leaves them untouched.
    auto before = readFileBytes(ten);
    auto same = runCli({"split", ten.string(), "1", ten.string()});
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.err, "Error: Refusing to overwrite the input file " + ten.string() + "\n");
    EXPECT_EQ(readFileBytes(ten), before);

    // A descending range is an error and is not read backwards, so 3-1 gives neither pages nor a
    // file.
    auto badRange = runCli({"split", ten.string(), "3-1", (dir / "x.pdf").string()});
    EXPECT_EQ(badRange.err, "Error: Invalid page range expression: \"3-1\". Example: 1-3, 5, 7-9\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
    EXPECT_EQ(runCli({"split", (dir / "nope.pdf").string(), "1", (dir / "x.pdf").string()}).err,
              "Error: Could not open PDF at " + (dir / "nope.pdf").string() + "\n");
}
