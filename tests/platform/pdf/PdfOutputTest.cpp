#include "platform/pdf/PdfOutput.h"
#include "platform/io/FileIO.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::platform;
using namespace tanu::test;

namespace {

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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    writePdfOutput(out, three, {{}, 3});
    EXPECT_EQ(readTextFile(out), three);

    auto input = dir / "in.pdf";
    writeFileAtomically(input, std::string_view(three));
    EXPECT_EQ(refusal(input, three, {{dir / "." / "in.pdf"}, 3}), Kind::sameAsInput);
    EXPECT_EQ(refusal(dir, three, {{}, 3}), Kind::notRegularFile);
}
