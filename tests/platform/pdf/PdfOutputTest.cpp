/*
 * Checks that bytes reach the destination only after they read back as a PDF of the promised page
 * count, and that a refused write leaves the earlier file alone. One test feeds the writer small
 * broken, miscounted, encrypted and wrongly placed outputs. The other builds page trees of several
 * shapes, asks qpdf and pdfinfo what they make of each, and expects the same verdict from the
 * writer. Both tests turn the thrown error into its kind through one helper, and both need the
 * command line tools to be installed.
 */
#include "platform/pdf/PdfOutput.h"
#include "platform/io/FileIO.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::platform;
using namespace tanu::test;

namespace {

// Returns the kind of the error that the write throws. A write that goes through is recorded as a
// failure, and the value then returned, writeFailed, is one that no caller here expects, so the
// caller's own comparison fails as well.
PdfOutputError::Kind refusal(const std::filesystem::path& out, const std::string& bytes,
                             const PdfOutputPromise& promise)
{
    try {
        writePdfOutput(out, bytes, promise);
    } catch (const PdfOutputError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "written";
    return PdfOutputError::Kind::writeFailed;
}

} // namespace

TEST(PdfOutput, WritesOnlyWhatReadsBackAsPromised)
{
    auto dir = makeTempDir("pdfout");
    auto out = dir / "out.pdf";
    // Seeds the destination, so that each refusal below can be shown to have left "old" in place.
    writeFileAtomically(out, std::string_view("old"));
    const std::string three = makeNumberedPdf(3);
    using Kind = PdfOutputError::Kind;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<int> pages;
    };
    const Case refused[] = {
        {"not a PDF", "hello", std::nullopt},
        {"cut short", three.substr(0, three.size() / 2), std::nullopt},
        {"fewer pages than promised", three, 4},
        {"more pages than promised", three, 2},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(refusal(out, c.bytes, {{}, c.pages}), Kind::notVerified) << c.what;
        EXPECT_EQ(readTextFile(out), "old") << c.what;
    }
    // A /Count that disagrees with the tree: one reader sees 2 pages, another none.
    std::string lying = replaceAll(makeNumberedPdf(2), "/Count 2", "/Count 1000000");
    EXPECT_EQ(refusal(out, lying, {{}, 2}), Kind::notVerified);
    // The single entry is out.pdf, so the refused writes left no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    writePdfOutput(out, three, {{}, 3});
    EXPECT_EQ(readTextFile(out), three);

    // A file that opens only with its password is checked for its structure
    // (its page count cannot be read); cut short, it is still refused.
    auto plain = dir / "plain.pdf", locked = dir / "locked.pdf";
    writeFileAtomically(plain, std::string_view(three));
    ASSERT_EQ(
        runCommand("qpdf --encrypt user owner 256 -- " + shellQuote(plain.string()) + " " + shellQuote(locked.string()))
            .exitCode,
        0);
    auto stored = readFileBytes(locked);
    const std::string protectedBytes(stored.begin(), stored.end());
    writePdfOutput(out, protectedBytes, {{}, 3});
    EXPECT_EQ(readTextFile(out), protectedBytes);
    EXPECT_EQ(refusal(out, protectedBytes.substr(0, protectedBytes.size() / 2), {{}, 3}), Kind::notVerified);

    auto input = dir / "in.pdf";
    writeFileAtomically(input, std::string_view(three));
    // The input is spelled with an extra "." step, so comparing the two paths as text would miss
    // that they name one file.
    EXPECT_EQ(refusal(input, three, {{dir / "." / "in.pdf"}, 3}), Kind::sameAsInput);
    EXPECT_EQ(refusal(dir, three, {{}, 3}), Kind::notRegularFile);
}

namespace {

// A file of `pages` pages whose tree is shaped by `shape` ("flat", or four
// nodes of a quarter each with one fault: "twice", "untyped", "missing",
// "loop", "not a dictionary", or none for "nested").
std::string pageTree(int pages, const std::string& shape)
{
    PdfWriter w;
    // Object numbers are reserved before the objects are written, because parents and kids refer
    // to each other.
    int catalog = w.reserve(), root = w.reserve();
    std::vector<int> leaves;
    for (int i = 0; i < pages; ++i)
        leaves.push_back(w.reserve());
    auto ref = [](int n) { return std::to_string(n) + " 0 R "; };
    auto kidsOf = [&](size_t from, size_t to) {
        std::string kids;
        for (size_t i = from; i < to; ++i)
            kids += ref(leaves[i]);
        return kids;
    };
    // The root is the right parent for "flat"; the other shapes overwrite it node by node below.
    std::vector<int> parent(static_cast<size_t>(pages), root);
    if (shape == "flat") {
        w.set(root, "<< /Type /Pages /Kids [" + kidsOf(0, leaves.size()) + "] /Count " + std::to_string(pages) + " >>");
    } else {
        std::string nodes;
        std::vector<int> node;
        for (int n = 0; n < 4; ++n)
            node.push_back(w.reserve());
        for (int n = 0; n < 4; ++n) {
            // Multiplying before dividing leaves no gap between the quarters: 120 pages split at
            // 0, 30, 60, 90 and 120, and 10 would split at 0, 2, 5, 7 and 10.
            size_t from = leaves.size() * n / 4, to = leaves.size() * (n + 1) / 4;
            std::string kids = kidsOf(from, to);
            // Faults in a kids list go into the last node only, so a reader meets three sound
            // nodes first. rfind finds the final reference, which is the one to replace.
            if (n == 3) {
                std::string last = ref(leaves[to - 1]);
                if (shape == "twice")
                    kids.replace(kids.rfind(last), last.size(), ref(leaves[0]));
                if (shape == "missing")
                    kids.replace(kids.rfind(last), last.size(), "9999 0 R ");
                // Adds the first node as a further kid, so its 30 pages are reached a second time
                // while this node's /Count stays at 30.
                if (shape == "loop")
                    kids += ref(node[0]);
                if (shape == "not a dictionary")
                    kids.replace(kids.rfind(last), last.size(), ref(w.add("42")));
            }
            w.set(node[n], "<< /Type /Pages /Parent " + ref(root) + "/Kids [" + kids + "] /Count " +
                               std::to_string(to - from) + " >>");
            for (size_t i = from; i < to; ++i)
                parent[i] = node[n];
            nodes += ref(node[n]);
        }
        w.set(root, "<< /Type /Pages /Kids [" + nodes + "] /Count " + std::to_string(pages) + " >>");
    }
    // "untyped" leaves /Type out of one page in the middle, index 60 of 120.
    for (int i = 0; i < pages; ++i)
        w.set(leaves[i], std::string("<< ") + (shape == "untyped" && i == pages / 2 ? "" : "/Type /Page ") +
                             "/Parent " + ref(parent[i]) + "/MediaBox [0 0 10 10] >>");
    w.set(catalog, "<< /Type /Catalog /Pages " + ref(root) + ">>");
    return w.build(catalog);
}

} // namespace

// Large trees are walked by several readers at once: what they accept is what
// qpdf's own page walk and poppler accept, whatever the tree's shape.
TEST(PdfOutput, LargePageTreesAreVerifiedAsTheReadersReadThem)
{
    auto dir = makeTempDir("pdftree");
    auto out = dir / "out.pdf", probe = dir / "probe.pdf";
    const int pages = 120;
    for (const char* shape : {"flat", "nested", "twice", "untyped", "missing", "loop", "not a dictionary"}) {
        SCOPED_TRACE(shape);
        const std::string bytes = pageTree(pages, shape);
        writeFileAtomically(probe, std::string_view(bytes));
        auto json = runCommand("qpdf --json --json-key=pages " + shellQuote(probe.string()));
        int byQpdf = -1;
        // qpdf exits with 2 on errors and with 3 on mere warnings, so a file it can repair is
        // still counted. The -1 that stays after an error never equals the page count.
        if (json.exitCode != 2) {
            byQpdf = 0;
            for (size_t at = json.out.find("\"pageposfrom1\""); at != std::string::npos;
                 at = json.out.find("\"pageposfrom1\"", at + 1))
                ++byQpdf;
        }
        auto info = runCommand("pdfinfo " + shellQuote(probe.string()));
        // Both tools have to report all the pages. The fixed padding and the newline make the
        // match take the whole number, so 1200 would not pass for 120.
        const bool readable = byQpdf == pages && info.out.find("Pages: " + std::string(10, ' ') +
                                                               std::to_string(pages) + "\n") != std::string::npos;
        bool written = true;
        try {
            writePdfOutput(out, bytes, {{}, pages});
        } catch (const PdfOutputError& e) {
            EXPECT_EQ(e.kind(), PdfOutputError::Kind::notVerified);
            written = false;
        }
        EXPECT_EQ(written, readable) << "qpdf " << byQpdf << ", " << info.out;
        // A promise of one page too many is refused for each shape, including those that were just
        // written with the right count.
        EXPECT_EQ(refusal(out, bytes, {{}, pages + 1}), PdfOutputError::Kind::notVerified);
    }
}
