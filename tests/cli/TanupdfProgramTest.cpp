/*
 * Runs the built program through the shell and compares its exit codes and output. Several tests
 * turn on the Info.plist one level above bin, from which the program reads its version. To vary
 * that file, they copy the program into a temporary folder with the same layout and write a new
 * plist at its root before each run. The others check messages under another language, missing
 * inputs and text extraction from a generated PDF.
 */
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using tanu::test::runCommand;
using tanu::test::shellQuote;
namespace fs = std::filesystem;

namespace {

const fs::path kProgram = fs::path(TANU_RUN_DIR) / "bin/tanupdf";

// A copy of the program in a folder of its own: <root>/bin/tanupdf.
fs::path copyProgram(const fs::path& root)
{
    // The copy starts without an Info.plist beside bin, so the first run from it shows the
    // built-in version.
    fs::create_directories(root / "bin");
    fs::copy_file(kProgram, root / "bin/tanupdf", fs::copy_options::overwrite_existing);
    return root / "bin/tanupdf";
}

void writeText(const fs::path& p, const std::string& text)
{
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // program started next sees the complete new contents.
    std::ofstream(p) << text;
}

// `entries` is pasted in as raw XML, so it must consist of well-formed key and value elements.
std::string plist(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

} // namespace

// 1.4.0 (106) differs from the built-in 1.3.0 (105), so a bundle that was not found cannot pass
// unnoticed.
TEST(TanupdfProgram, VersionComesFromTheBundleBesideTheProgram)
{
    auto r = runCommand(shellQuote(kProgram.string()) + " --version");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "tanupdf v1.4.0 (106)\n");
    r = runCommand(shellQuote(kProgram.string()) + " -v --json");
    EXPECT_EQ(r.out, "{\"app\":\"TanuPDF\",\"build\":\"106\",\"ok\":true,\"summary\":\"tanupdf v1.4.0 (106)\","
                     "\"version\":\"1.4.0\"}\n");
}

TEST(TanupdfProgram, StartedByBareNameOrThroughALinkItStillFindsItsBundle)
{
    auto r = runCommand("PATH=" + shellQuote(kProgram.parent_path().string()) + ":/usr/bin:/bin tanupdf version");
    EXPECT_EQ(r.out, "tanupdf v1.4.0 (106)\n");
    auto dir = tanu::test::makeTempDir("link");
    // The link's own folder has no bundle around it. Unless the program follows the link to its
    // real place, it would report the built-in version.
    fs::create_symlink(kProgram, dir / "tanupdf");
    r = runCommand("cd " + shellQuote(dir.string()) + " && ./tanupdf --version");
    EXPECT_EQ(r.out, "tanupdf v1.4.0 (106)\n");
}

TEST(TanupdfProgram, FallsBackWithoutAReadableInfoPlist)
{
    auto root = tanu::test::makeTempDir("copy");
    auto program = shellQuote(copyProgram(root).string());
    EXPECT_EQ(runCommand(program + " --version").out, "tanupdf v1.3.0 (105)\n");

    struct Case {
        std::string contents;
        const char* expected;
    };
    // The version string decides. With it, a build that is absent or not a string becomes 1, as
    // the integer 7 shows; without it, the build 9 is ignored too and both built-in values are
    // used. A file that is no plist, or whose root is an array, counts as having none.
    const Case cases[] = {
        {plist("<key>CFBundleShortVersionString</key><string>2.0</string>"), "tanupdf v2.0 (1)\n"},
        {plist(
             "<key>CFBundleShortVersionString</key><string>2.0</string><key>CFBundleVersion</key><integer>7</integer>"),
         "tanupdf v2.0 (1)\n"},
        {plist("<key>CFBundleVersion</key><string>9</string>"), "tanupdf v1.3.0 (105)\n"},
        {"not a property list", "tanupdf v1.3.0 (105)\n"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "tanupdf v1.3.0 (105)\n"},
    };
    for (const auto& c : cases) {
        writeText(root / "Info.plist", c.contents);
        EXPECT_EQ(runCommand(program + " --version").out, c.expected) << c.contents;
    }
    // The binary plist format must be read as well as XML. The copy overwrites the file left by
    // the last case.
    fs::copy_file(tanu::test::fixturePath("bundle/Info-binary.plist"), root / "Info.plist",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(runCommand(program + " --version").out, "tanupdf v2.0.1 (7)\n");
}

TEST(TanupdfProgram, FrameTextsAreTheSameInEveryLanguage)
{
    auto r = runCommand("LANGUAGE=tr " + shellQuote(kProgram.string()) + " frob");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: Unknown command 'frob'. Run 'tanupdf --help'.\n");
    EXPECT_EQ(r.out, "");
    r = runCommand(shellQuote(kProgram.string()) + " --json");
    EXPECT_EQ(r.exitCode, 0);
    // Tests only the start of the text: --json without a command still prints the plain usage.
    EXPECT_EQ(r.out.rfind("TanuPDF CLI — Offline", 0), 0u);
}

TEST(TanupdfProgram, CommandsOnMissingFilesFailInJsonMode)
{
    // The flag comes after the operands here and must still turn the failure into JSON on standard
    // output.
    for (const char* args : {"merge out.pdf a.pdf b.pdf", "info x.pdf"}) {
        auto r = runCommand(shellQuote(kProgram.string()) + " " + args + " --json");
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.out.find("\"ok\":false"), std::string::npos) << args;
    }
}

// The program loads its Unicode library when a job first needs it; a job
// that does reads through it as the library itself does.
TEST(TanupdfProgram, CountsTextThroughTheUnicodeLibraryLoadedOnFirstUse)
{
    auto dir = tanu::test::makeTempDir("program");
    auto file = dir / "ten.pdf";
    std::ofstream(file, std::ios::binary) << tanu::test::makeNumberedPdf(10);
    auto r = runCommand(shellQuote(kProgram.string()) + " text " + shellQuote(file.string()) + " --pages 2 --json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // "Page 2" has 6 characters; the line end is not counted.
    EXPECT_NE(r.out.find("\"summary\":\"Extracted 6 characters from 1 page(s)\""), std::string::npos) << r.out;
    // The quotes pass the blanks on to the program, which must accept " 3 " as page 3.
    r = runCommand(shellQuote(kProgram.string()) + " text " + shellQuote(file.string()) + " --pages \" 3 \"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Page 3\n");
}
