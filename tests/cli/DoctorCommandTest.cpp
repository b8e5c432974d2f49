/*
 * Runs the `tanupdf` binary through the shell and checks what its doctor command prints and
 * returns, with no target, a missing one, a non-PDF and encrypted ones. Each test makes its own
 * temporary directory, writes any fixtures there, runs the tool from inside it and compares exact
 * text, so a change of wording or spacing in the report breaks these tests. Across the cases a
 * failed check gives exit code 1, while a warning still exits 0.
 */
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

// Changes into `dir` first so that tests can pass bare file names and expect the same names back
// in messages. The directory and binary path are quoted, but `arguments` goes to the shell as it
// is, which lets one string carry several words; a name with spaces would need its own quoting.
CommandResult tanupdfIn(const fs::path& dir, const std::string& arguments)
{
    return runCommand("cd " + shellQuote(dir.string()) + " && " +
                      shellQuote(std::string(TANU_RUN_DIR) + "/bin/tanupdf") + " " + arguments);
}

// Keeps only text that ends in a newline: "a\nb\n" gives two entries, "a\nb" gives just "a", and
// empty text gives none. The line counts asserted below therefore also require the last report
// line to be terminated.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

} // namespace

TEST(DoctorCommandTest, HealthySystemPasses)
{
    auto dir = makeTempDir();
    // The three names are aliases and must give the same report.
    for (const char* name : {"doctor", "diagnose", "preflight"}) {
        auto result = tanupdfIn(dir, name);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        auto out = lines(result.out);
        // Must be an ASSERT, since the indexing below would run past the end of a shorter report.
        ASSERT_EQ(out.size(), 4u) << result.out;
        EXPECT_EQ(out[0], "TanuPDF Doctor: PASS (100/100)");
        EXPECT_EQ(out[1], "  Healthy (100/100) \u00b7 2 passed, 0 warning(s), 0 failed.");
        // `rfind(prefix, 0) == 0` is a starts-with test; the rest of the line is left open and may
        // vary.
        EXPECT_EQ(out[2].rfind("  [PASS] qpdf/Poppler, Bates & Scrubber Engine: qpdf/Poppler (2-page round-trip)", 0),
                  0u)
            << out[2];
        EXPECT_EQ(out[3].rfind("  [PASS] libpng/TurboJPEG Raster & Redaction Codecs: ", 0), 0u) << out[3];
    }
}

TEST(DoctorCommandTest, MissingTargetFails)
{
    auto dir = makeTempDir();
    auto result = tanupdfIn(dir, "doctor nope.pdf");
    EXPECT_EQ(result.exitCode, 1);
    auto out = lines(result.out);
    ASSERT_EQ(out.size(), 6u) << result.out;
    // Two passes and one failure score 70, so the failed target costs 30 points; the single
    // warning in the locked case costs 10 and gives 90.
    EXPECT_EQ(out[0], "TanuPDF Doctor: FAIL (70/100)");
    EXPECT_EQ(out[1], "  Critical (70/100) \u00b7 2 passed, 0 warning(s), 1 failed.");
    // The argument was relative, yet the message must show the full path.
    EXPECT_EQ(out[4], "  [FAIL] Target PDF Document: PDF file does not exist: " + (dir / "nope.pdf").string());
    EXPECT_EQ(out[5], "         Fix: Check the file path and try again.");
    EXPECT_EQ(result.out.find("Could not open PDF at"), std::string::npos);

    auto json = tanupdfIn(dir, "preflight nope.pdf --json");
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_NE(json.out.find("\"ok\":false,\"overallStatus\":\"fail\""), std::string::npos) << json.out;
}

TEST(DoctorCommandTest, TargetsAreDescribed)
{
    auto dir = makeTempDir();
    auto plain = tanu::platform::PdfDocument::open(toBytes(makeNumberedPdf(2)));
    writeFileBytes(dir / "locked.pdf", plain->bytes(tanu::platform::PdfWriteOptions::encrypted("u", "o")));
    writeFileBytes(dir / "owner.pdf", plain->bytes(tanu::platform::PdfWriteOptions::encrypted("", "o")));
    writeFileBytes(dir / "readme.txt", toBytes("hello\n"));

    auto locked = tanupdfIn(dir, "doctor locked.pdf");
    EXPECT_EQ(locked.exitCode, 0);
    EXPECT_EQ(lines(locked.out).at(0), "TanuPDF Doctor: WARNING (90/100)");
    auto lockedJson = tanupdfIn(dir, "doctor --json locked.pdf");
    EXPECT_EQ(lockedJson.exitCode, 0);
    EXPECT_EQ(lockedJson.out.rfind("{\"app\":\"TanuPDF\",\"checks\":[{\"detail\":", 0), 0u) << lockedJson.out;
    // Pins the end of the JSON: keys in alphabetical order, the slash escaped as `\/`, the middle
    // dot left unescaped, and a closing newline.
    EXPECT_NE(
        lockedJson.out.find("],\"healthScore\":90,\"ok\":true,\"overallStatus\":\"warning\",\"summary\":\"Warning "
                            "(90\\/100) \u00b7 2 passed, 1 warning(s), 0 failed.\"}\n"),
        std::string::npos)
        << lockedJson.out;
    EXPECT_NE(lockedJson.out.find("\"id\":\"imageio-codecs\""), std::string::npos);

    auto text = tanupdfIn(dir, "diagnose readme.txt");
    EXPECT_EQ(text.exitCode, 1);
    // A file that exists but does not parse fails with its own message and fix hint, distinct from
    // the missing-file case.
    EXPECT_NE(text.out.find("  [FAIL] Target PDF Document: Could not parse 'readme.txt' as a valid PDF document "
                            "(corrupt or non-PDF).\n         Fix: Verify the file header starts with `%PDF-` and is "
                            "not truncated.\n"),
              std::string::npos)
        << text.out;

    // Encryption alone is no warning: this file opens without a password, so its pages can be
    // counted and the check passes.
    auto owner = tanupdfIn(dir, "doctor owner.pdf");
    EXPECT_EQ(owner.exitCode, 0);
    EXPECT_NE(owner.out.find("  [PASS] Target PDF Document: 'owner.pdf' valid: 2 page(s), encrypted=true, 0 "
                             "bookmark(s), 0 note(s).\n"),
              std::string::npos)
        << owner.out;
}

// A locked file gives the page count `tanupdf info` gives: the page tree's
// where it is read without the password, none where it is not, never 0.
TEST(DoctorCommandTest, ALockedTargetHasThePageCountReadableWithoutThePassword)
{
    auto dir = makeTempDir();
    writeFileBytes(dir / "plain.pdf", toBytes(makeNumberedPdf(3)));
    struct Row {
        std::string file, qpdfOptions, detail;
    };
    // PDF encryption covers strings and streams but not plain dictionaries, so the page tree of
    // `locked.pdf` stays readable and yields 3. Generating object streams moves those dictionaries
    // into encrypted streams, so `packed.pdf` must report no count.
    const std::vector<Row> rows = {
        {"locked.pdf", "",
         "'locked.pdf' is password-locked (3 page(s)); text extraction and editing require unlocking."},
        {"packed.pdf", "--object-streams=generate",
         "'packed.pdf' is password-locked; text extraction and editing require unlocking."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // Needs `qpdf` on the PATH. The arguments after `--encrypt` are user password, owner
        // password and key length, closed by `--`.
        ASSERT_EQ(runCommand("cd " + shellQuote(dir.string()) + " && qpdf " + row.qpdfOptions +
                             " --encrypt secret owner 256 -- plain.pdf " + row.file)
                      .exitCode,
                  0);
        auto info = tanupdfIn(dir, "info " + row.file);
        auto doctor = tanupdfIn(dir, "doctor " + row.file);
        EXPECT_EQ(doctor.exitCode, 0);
        EXPECT_NE(doctor.out.find("  [WARNING] Target PDF Document: " + row.detail + "\n"), std::string::npos)
            << doctor.out;
        EXPECT_EQ(doctor.out.find("(0 page(s))"), std::string::npos) << doctor.out;
        // The same count as info's.
        bool counted = info.out.find("3 page(s)") != std::string::npos;
        // Compares two yes/no answers, so both commands must show the count for `locked.pdf` and
        // both must omit it for `packed.pdf`.
        EXPECT_EQ(counted, row.detail.find("3 page(s)") != std::string::npos) << info.out;
        auto json = tanupdfIn(dir, "doctor --json " + row.file);
        // The detail can be matched verbatim inside JSON only because it holds no quotes,
        // backslashes or slashes; a new row containing one would need the escaped form here.
        EXPECT_NE(json.out.find("\"detail\":\"" + row.detail + "\""), std::string::npos) << json.out;
    }
}
