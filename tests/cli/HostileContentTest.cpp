// Small files whose pages would make a reader do unbounded work: the page
// fails with its error, the other pages are read, in seconds and under a
// memory ceiling.
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

CommandResult bounded(const std::string& arguments)
{
    return runTanupdfBounded(arguments);
}

} // namespace

TEST(HostileContent, BloatedPagesFailAloneWithinTimeAndMemory)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* limit;
        bool everyReader;         // also JSON and diff (the bomb costs a second per reading)
        bool stampRefused = true; // bates stamps a page without laying out its text
    };
    const std::string spaces(260u << 20, ' ');
    const std::string saves = [] {
        std::string s;
        s.reserve(10'000'000);
        for (int i = 0; i < 5'000'000; ++i)
            s += "q\n";
        return s;
    }();
    const Case cases[] = {
        // A few hundred bytes that decode to 260 MiB.
        {"decompression bomb",
         twoPagesWithFirstContent("/Filter [/FlateDecode /FlateDecode]", deflate(deflate(spaces))),
         "256 MiB of decoded content", false},
        // 5,000,000 saved graphics states in about 10 KB.
        {"saved states", twoPagesWithFirstContent("/Filter /FlateDecode", deflate(saves)), "saved more than 10000 deep",
         true},
        // Four streams in a coding of images that qpdf does not decode and
        // the reader does: 450 MB of bitmap each.
        {"content in an image filter",
         twoPagesWithFirstContents(
             std::vector<std::string>(4, PdfWriter::stream("/Filter /JBIG2Decode", jbig2BlankPage(60'000, 60'000)))),
         "content in a filter that cannot be measured (/JBIG2Decode)", true},
        // 100,000 runs of text at one spot: laying them out takes minutes.
        {"text piled at one spot",
         twoPagesWithFirstContent("/Filter /FlateDecode", deflate(textPiledAtOneSpot(100'000))),
         "more than 100000 characters of text", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 16u * 1024) << c.name;
        auto dir = makeTempDir("hostile");
        auto input = dir / "in.pdf";
        writeFileBytes(input, toBytes(c.bytes));
        const std::string in = shellQuote(input.string());

        auto text = bounded("text " + in);
        EXPECT_EQ(text.exitCode, 1) << c.name << text.err;
        EXPECT_NE(text.err.find("page 1: "), std::string::npos) << c.name << text.err;
        EXPECT_NE(text.err.find(c.limit), std::string::npos) << c.name << text.err;
        EXPECT_NE(text.out.find("Page 2"), std::string::npos) << c.name;

        if (c.everyReader) {
            auto json = bounded("text --json " + in);
            EXPECT_NE(json.out.find("\"pageErrors\":[{\"error\":"), std::string::npos) << c.name << json.out;
            auto diff = bounded("diff " + in + " " + in);
            EXPECT_EQ(diff.exitCode, 1) << c.name;
            EXPECT_NE(diff.err.find("page 1: left document: "), std::string::npos) << c.name << diff.err;
        }

        auto bates = bounded("bates " + in + " " + shellQuote((dir / "out.pdf").string()));
        if (c.stampRefused) {
            EXPECT_EQ(bates.exitCode, 1) << c.name;
            EXPECT_NE(bates.err.find(c.limit), std::string::npos) << c.name << bates.err;
            EXPECT_FALSE(fs::exists(dir / "out.pdf")) << c.name;
        } else {
            EXPECT_EQ(bates.exitCode, 0) << c.name << bates.err;
        }
    }
}

TEST(HostileContent, APageHiddenUnderANodeOfNoPagesIsMeasuredAsTheDocumentReadsIt)
{
    // The root counts two pages, but a reader walking its kids meets a third,
    // over the content budget, first: under a node that says it holds none.
    PdfWriter w;
    int root = w.reserve(), top = w.reserve(), empty = w.reserve(), full = w.reserve();
    int font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    auto page = [&](int parent, const std::string& content) {
        int stream = w.add(PdfWriter::stream("", content));
        return w.add("<< /Type /Page /Parent " + std::to_string(parent) +
                     " 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 " + std::to_string(font) +
                     " 0 R >> >> /Contents " + std::to_string(stream) + " 0 R >>");
    };
    std::string deep;
    for (int i = 0; i < 10'001; ++i)
        deep += "q ";
    int hidden = page(empty, deep + "BT /F1 12 Tf 20 100 Td (Hidden) Tj ET");
    int one = page(full, "BT /F1 12 Tf 20 100 Td (Page one) Tj ET");
    int two = page(full, "BT /F1 12 Tf 20 100 Td (Page two) Tj ET");
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    w.set(root, "<< /Type /Catalog /Pages " + ref(top) + " >>");
    w.set(top, "<< /Type /Pages /Kids [" + ref(empty) + " " + ref(full) + "] /Count 2 >>");
    w.set(empty, "<< /Type /Pages /Parent " + ref(top) + " /Kids [" + ref(hidden) + "] /Count 0 >>");
    w.set(full, "<< /Type /Pages /Parent " + ref(top) + " /Kids [" + ref(one) + " " + ref(two) + "] /Count 2 >>");
    auto dir = makeTempDir("hidden");
    auto input = dir / "in.pdf";
    writeFileBytes(input, toBytes(w.build(root)));

    // One page, a range and the whole file: as the document reads its three pages.
    const struct {
        const char* pages;
        const char* out; // the hidden page fails as page 1
    } cases[] = {{"--pages 1", "\n"}, {"--pages 1-2", "Page one\n"}, {"", "Page one\n\nPage two\n"}};
    for (const auto& c : cases) {
        auto text = bounded("text " + shellQuote(input.string()) + " " + c.pages);
        EXPECT_EQ(text.exitCode, 1) << c.pages << text.out;
        EXPECT_NE(text.err.find("page 1: "), std::string::npos) << c.pages << text.err;
        EXPECT_NE(text.err.find("saved more than 10000 deep"), std::string::npos) << c.pages << text.err;
        EXPECT_EQ(text.out, c.out) << c.pages;
    }
    auto second = bounded("text " + shellQuote(input.string()) + " --pages 2");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "Page one\n");
}
