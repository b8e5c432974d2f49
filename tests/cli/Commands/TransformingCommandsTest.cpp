#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include "CommandTestSupport.h"

#include <gtest/gtest.h>

using namespace tanu;
using namespace tanu::test;

namespace {
bool qpdfCheck(const std::filesystem::path& file)
{
    return runCommand("qpdf --check " + shellQuote(file.string())).exitCode == 0;
}

std::vector<std::string> firstWords(const std::filesystem::path& file)
{
    std::vector<std::string> out;
    auto doc = platform::PdfDocument::openFile(file);
    for (int i = 0; doc && i < doc->pageCount(); ++i) out.push_back(doc->page(i)->text().substr(0, 7));
    return out;
}
} // namespace

TEST(MergeCommand, MergesInputsIntoTheFirstPath)
{
    auto dir = makeTempDir("merge");
    writeFileBytes(dir / "one.pdf", toBytes(makeNumberedPdf(1)));
    writeFileBytes(dir / "two.pdf", toBytes(makeNumberedPdf(2)));
    auto out = dir / "out.pdf";
    auto r = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "two.pdf").string(),
                     (dir / "one.pdf").string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"output\":\"" + jsonEscapedSlashes(out.string()) + "\""), std::string::npos) << r.out;
    auto j = r.json();
    EXPECT_EQ(j["inputCount"].asInt(), 3);
    EXPECT_EQ(j["pageCount"].asInt(), 4);
    EXPECT_EQ(j["summary"].asString(), "Merged 3 PDFs (4 pages) -> out.pdf");
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Page 1", "Page 1", "Page 2", "Page 1"}));

    auto text = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "two.pdf").string()});
    EXPECT_EQ(text.out, "Merged 2 PDFs (3 pages) -> " + out.string() + "\n");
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
    auto r = runCli({"merge", (dir / "." / "one.pdf").string(), (dir / "one.pdf").string(), (dir / "two.pdf").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Refusing to overwrite the input file " + (dir / "one.pdf").string() + "\n");
    EXPECT_EQ(readFileBytes(dir / "one.pdf"), before);

    auto out = dir / "out.pdf";
    auto bad = runCli({"merge", out.string(), (dir / "one.pdf").string(), (dir / "junk.pdf").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Error: Could not open PDF document: junk.pdf\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    auto unwritable = runCli({"merge", (dir / "missing" / "o.pdf").string(), (dir / "one.pdf").string(),
                              (dir / "two.pdf").string()});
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
    EXPECT_EQ(j["pageCount"].asInt(), 4);
    EXPECT_EQ(j["range"].asString(), "1-3, 5");
    EXPECT_EQ(j["summary"].asString(), "Split pages '1-3, 5' (4 pages) -> s.pdf");
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Page 1", "Page 2", "Page 3", "Page 5"}));
    EXPECT_EQ(runCli({"split", ten.string(), "2", out.string()}).out,
              "Split pages '2' (1 pages) -> " + out.string() + "\n");

    auto before = readFileBytes(ten);
    auto same = runCli({"split", ten.string(), "1", ten.string()});
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.err, "Error: Refusing to overwrite the input file " + ten.string() + "\n");
    EXPECT_EQ(readFileBytes(ten), before);

    auto badRange = runCli({"split", ten.string(), "3-1", (dir / "x.pdf").string()});
    EXPECT_EQ(badRange.err, "Error: Invalid page range expression: \"3-1\". Example: 1-3, 5, 7-9\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));
    EXPECT_EQ(runCli({"split", (dir / "nope.pdf").string(), "1", (dir / "x.pdf").string()}).err,
              "Error: Could not open PDF at " + (dir / "nope.pdf").string() + "\n");
}
