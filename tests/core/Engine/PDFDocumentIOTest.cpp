/*
 * Checks which password a written PDF ends up with, and that opening a document to read its pages
 * agrees with opening it normally. Small helpers build plain and encrypted documents and find out
 * which known password opens a written file. A table of results and sources goes through both ways
 * of writing, then the in-memory variant is checked through its bytes. The last test runs both
 * ways of opening over sound, damaged, locked and unusable files, and needs the qpdf command.
 */
#include "core/Engine/PDFDocumentIO.h"

#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tanu::core::PDFDocumentIO;
using tanu::platform::PdfDocument;
using tanu::platform::PdfWriteOptions;
using tanu::test::makeNumberedPdf;
using tanu::test::toBytes;

namespace {

std::shared_ptr<PdfDocument> plain(int pages = 2)
{
    return PdfDocument::open(toBytes(makeNumberedPdf(pages)));
}

// A document protected by `password`, unlocked unless told otherwise.
std::shared_ptr<PdfDocument> protectedBy(const std::string& password, bool unlock = true)
{
    // The encrypted bytes are opened again, so the document starts locked as a file from disk
    // would. The owner password differs from the user password: "a" goes with "a-owner".
    std::shared_ptr<PdfDocument> document =
        PdfDocument::open(plain()->bytes(PdfWriteOptions::encrypted(password, password + "-owner")));
    if (unlock) {
        EXPECT_TRUE(document->unlock(password));
    }
    return document;
}

// What a reader needs to open the written file: "" when no password.
std::string passwordOf(const std::filesystem::path& file)
{
    auto written = PdfDocument::openFile(file);
    if (!written)
        return "<not a PDF>";
    if (!written->isLocked())
        return "";
    // Only the passwords used by the cases are tried; a case with a new one needs it added here,
    // or its file gives "<unknown>".
    for (const char* password : {"a", "b", "own"})
        if (written->unlock(password))
            return password;
    return "<unknown>";
}

} // namespace

// One rule for every written result, the studio's saves and the command
// line's results alike: the first unlocked protected source gives its
// protection; a result edited in place, or with no protected source, keeps
// its own.
TEST(PDFDocumentIO, ResultsAreProtectedAsTheirFirstUnlockedProtectedSource)
{
    auto a = protectedBy("a");
    auto b = protectedBy("b");
    // Shares its password with b but stays locked, so a file that opens with "b" would show that a
    // locked source had been used.
    auto lockedB = protectedBy("b", false);
    auto own = protectedBy("own");
    auto newResult = plain();
    // For result a with sources {b, a}, b is the first unlocked protected source, so the file must
    // open with "b" although a has a password of its own.
    struct Case {
        const char* name;
        std::shared_ptr<PdfDocument> result;
        PDFDocumentIO::Sources sources;
        std::string password;
    } cases[] = {
        {"made of a protected source", newResult, {a}, "a"},
        {"the first of two protected sources", newResult, {plain(), a, b}, "a"},
        {"edited in place", a, {a}, "a"},
        {"edited in place after another's", a, {b, a}, "b"},
        {"a locked source gives nothing", newResult, {lockedB}, ""},
        {"a locked source is passed over", newResult, {lockedB, a}, "a"},
        {"no source", newResult, {}, ""},
        {"protected itself, no protected source", own, {plain()}, "own"},
    };
    auto dir = tanu::test::makeTempDir("document-io");
    for (const auto& c : cases) {
        PDFDocumentIO::SourcePointers pointers;
        for (const auto& source : c.sources)
            pointers.push_back(source.get());
        auto file = dir / "result.pdf";
        // The cases share one file name, so a leftover from an earlier write must not be taken for
        // this one's result.
        std::filesystem::remove(file);
        PDFDocumentIO::writeResult(*c.result, pointers, file, {{}, c.result->pageCount()});
        EXPECT_EQ(passwordOf(file), c.password) << c.name;
        // The studio's save takes the same options.
        std::filesystem::remove(file);
        c.result->writeToFile(file, PDFDocumentIO::protection(*c.result, c.sources));
        EXPECT_EQ(passwordOf(file), c.password) << c.name << " (saved)";
    }
}

TEST(PDFDocumentIO, ProtectedBytesTakeTheSourcesProtectionAndRefuseWhatIsNoPDF)
{
    auto a = protectedBy("a");
    auto bytes = plain(3)->bytes();
    // With no protected source the bytes come back unchanged. The temporary document lives until
    // the end of the statement, so its raw pointer holds during the call.
    EXPECT_EQ(PDFDocumentIO::protectedBytes(bytes, {plain().get()}), bytes);
    auto result = PdfDocument::open(PDFDocumentIO::protectedBytes(bytes, {a.get()}));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isLocked());
    EXPECT_TRUE(result->unlock("a"));
    // The source a has two pages, so three pages show that the content came from the bytes and
    // only the protection from a.
    EXPECT_EQ(result->pageCount(), 3);
    EXPECT_THROW(PDFDocumentIO::protectedBytes(toBytes("not a pdf"), {a.get()}), tanu::core::PDFProtectionError);
}

// A job reading the pages from the document's bytes opens it as any job
// does: the same document, locked or not, none where open() gives none.
TEST(PDFDocumentIO, OpensToReadWhatOpenOpens)
{
    auto dir = tanu::test::makeTempDir("open-to-read");
    const std::string sound = makeNumberedPdf(3);
    tanu::test::writeFileBytes(dir / "sound.pdf", toBytes(sound));
    auto packing = tanu::test::runCommand("qpdf --object-streams=generate " +
                                          tanu::test::shellQuote((dir / "sound.pdf").string()) + " " +
                                          tanu::test::shellQuote((dir / "packed.pdf").string()));
    ASSERT_EQ(packing.exitCode, 0) << packing.err;
    auto packed = tanu::test::readFileBytes(dir / "packed.pdf");
    std::string lost(packed.begin(), packed.end());
    // Replaces everything from the last startxref on, so the file names offset 9, near its start,
    // as the place of its cross-reference data. Opening it takes more than following that offset.
    lost.replace(lost.rfind("startxref"), std::string::npos, "startxref\n9\n%%EOF\n");
    tanu::test::writeFileBytes(dir / "lost.pdf", toBytes(lost));
    tanu::test::writeFileBytes(dir / "locked.pdf", protectedBy("a", false)->bytes());
    tanu::test::writeFileBytes(dir / "not.pdf", toBytes("%PDF-1.7\nnothing here\n"));
    for (const char* name : {"sound.pdf", "lost.pdf", "locked.pdf", "not.pdf", "missing.pdf"}) {
        SCOPED_TRACE(name);
        auto opened = PDFDocumentIO::open(dir / name);
        auto toRead = PDFDocumentIO::openToRead(dir / name);
        // The negations compare only whether each call gave a document, so both must succeed or
        // both must fail.
        ASSERT_EQ(!toRead, !opened);
        if (!opened)
            continue;
        EXPECT_EQ(toRead->isLocked(), opened->isLocked());
        EXPECT_EQ(toRead->givesOpenedBytes(), opened->givesOpenedBytes());
        // The locked file has two pages, not three, and its pages are not compared.
        if (opened->isLocked())
            continue;
        EXPECT_EQ(toRead->pageCount(), 3);
        EXPECT_EQ(toRead->openedBytes(), opened->openedBytes());
        EXPECT_EQ(toRead->page(2)->text(), opened->page(2)->text());
    }
}
