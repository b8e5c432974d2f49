// The output policy of every writing command, run as the real program: an
// output is never one of the inputs, never anything but a regular file, and
// is written atomically with the mode a new file should get.
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

// The path comes back shell-quoted, ready to be joined to arguments or put behind a prefix such as
// `timeout 10`.
std::string program()
{
    return shellQuote(std::string(TANU_RUN_DIR) + "/bin/tanupdf");
}

// The arguments reach the shell as they are, so every path in them must have gone through q()
// first.
CommandResult tanupdf(const std::string& arguments)
{
    return runCommand(program() + " " + arguments);
}

// Runs the program inside `dir` after the given shell set-up (umask, ulimit).
CommandResult tanupdfIn(const fs::path& dir, const std::string& setup, const std::string& arguments)
{
    // `setup` stands directly before the program, so a non-empty one must end in its own `&&`. The
    // `cd` lets the arguments use names relative to `dir`.
    return runCommand("cd " + shellQuote(dir.string()) + " && " + setup + " " + program() + " " + arguments);
}

std::string q(const fs::path& path)
{
    return shellQuote(path.string());
}

// Every command that writes a PDF, with `IN` and `OUT` for its operands.
const std::vector<std::string>& writingCommands()
{
    static const std::vector<std::string> commands = {"split IN 1 OUT", "merge OUT IN IN", "crop IN OUT --top 5",
                                                      "bates IN OUT", "scrub-metadata IN OUT"};
    return commands;
}

// Both operands must already be shell-quoted, because they end up inside a command line. For merge
// the same input fills both IN places.
std::string withOperands(std::string command, const std::string& in, const std::string& out)
{
    return fillWords(command, {{"IN", in}, {"OUT", out}});
}

fs::path writeNumbered(const fs::path& path, int pages)
{
    writeFileBytes(path, toBytes(makeNumberedPdf(pages)));
    return path;
}

std::vector<std::string> entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting makes two listings comparable
    // with ==.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const fs::path& path)
{
    // Zeroed first, so a failed stat gives mode 0, which matches none of the modes the tests
    // expect.
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Drops the file type bits and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

} // namespace

// Runs each writing command against each way of naming the input. The bytes are compared after
// every run, and the folder listing at the end shows that no temporary file stayed behind.
TEST(OutputPolicy, EveryWritingCommandRefusesToWriteOverAnInput)
{
    auto dir = makeTempDir("same");
    auto input = writeNumbered(dir / "in.pdf", 2);
    fs::create_directory(dir / "sub");
    fs::create_symlink(input, dir / "link.pdf");
    fs::create_hard_link(input, dir / "hard.pdf");
    const auto original = readFileBytes(input);
    // Each entry defeats a simpler check: equal text finds only the first, tidying the path also
    // finds the second, and following links the third. A hard link is a separate name with no path
    // to follow, so only the identity of the file itself (device and inode) reveals it.
    const std::vector<std::pair<const char*, fs::path>> spellings = {
        {"same path", input},
        {"another spelling", dir / "sub/.././in.pdf"},
        {"symbolic link", dir / "link.pdf"},
        {"hard link", dir / "hard.pdf"},
    };
    for (const auto& command : writingCommands()) {
        for (const auto& [kind, output] : spellings) {
            auto r = tanupdf(withOperands(command, q(input), q(output)));
            EXPECT_EQ(r.exitCode, 1) << command << " / " << kind;
            EXPECT_NE(r.err.find("Refusing to overwrite the input file"), std::string::npos)
                << command << " / " << kind << ": " << r.err;
            EXPECT_EQ(readFileBytes(input), original) << command << " / " << kind;
        }
    }
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"hard.pdf", "in.pdf", "link.pdf", "sub"}));
}

TEST(OutputPolicy, OnlyRegularFilesOrNewNamesAreWritten)
{
    auto dir = makeTempDir("nodes");
    auto input = writeNumbered(dir / "in.pdf", 2);
    // Opening a FIFO for writing normally blocks until a reader comes, so a command has to refuse
    // it by its type and not by trying it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A node like /dev/null inside the folder; without the right to make one,
    // a link to the real one.
    auto null = dir / "null";
    // Major 1, minor 3 is the null device on Linux. Creating device nodes needs a privilege that
    // ordinary users lack, hence the fallback.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        fs::create_symlink("/dev/null", null);
    fs::create_directory(dir / "folder");
    for (const auto& command : writingCommands()) {
        for (const char* node : {"fifo", "null", "folder"}) {
            auto r = tanupdf(withOperands(command, q(input), q(dir / node)));
            EXPECT_EQ(r.exitCode, 1) << command << " over " << node;
            EXPECT_FALSE(r.err.empty()) << command << " over " << node;
        }
    }
    // The exit code alone would miss a command that renamed its temporary file over the target and
    // failed later: the node would then have become a regular file. is_character_file follows
    // links, so the check on `null` holds for the real node and for the link to /dev/null.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(OutputPolicy, InputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    auto dir = makeTempDir("inputs");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Without the check, /dev/zero reads until memory runs out and the FIFO
    // blocks forever; `timeout` turns either into a failure here.
    for (const fs::path& input : {fs::path("/dev/zero"), dir / "fifo"}) {
        // When the time runs out, `timeout` exits with 124, so a hanging or endless read fails the
        // comparison with 1 below.
        auto r = runCommand("timeout 10 " + program() + " info " + q(input));
        EXPECT_EQ(r.exitCode, 1) << input;
        EXPECT_EQ(r.err, "Error: Could not open PDF at " + input.string() + "\n");
    }
}

TEST(OutputPolicy, DotDotAfterALinkIsResolvedByTheSystem)
{
    // With L -> r/s, "L/../in.pdf" is r/in.pdf, the same file as the output.
    auto dir = makeTempDir("dotdot");
    fs::create_directories(dir / "r/s");
    fs::create_symlink("r/s", dir / "L");
    // This one-page file is the decoy: shortening "L/../in.pdf" as text gives "in.pdf", which is
    // this file and not the output, so the overwrite would go unnoticed.
    writeNumbered(dir / "in.pdf", 1);
    auto meant = writeNumbered(dir / "r/in.pdf", 3);
    const auto original = readFileBytes(meant);
    auto r = tanupdfIn(dir, "", "split L/../in.pdf 1 r/in.pdf");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("Refusing to overwrite the input file"), std::string::npos) << r.err;
    EXPECT_EQ(readFileBytes(meant), original);

    // And it reads the file the system names: page 2 of the three-page file.
    r = tanupdfIn(dir, "", "split L/../in.pdf 2 out.pdf");
    // The decoy has no page 2, so success here already means that the three-page file was read.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(runCommand("pdftotext " + q(dir / "out.pdf") + " -").out.find("Page 2"), std::string::npos);
}

// A new file gets 0666 without the umask bits: 077 leaves 0600, 022 leaves 0644 and 027 leaves
// 0640. A replaced file keeps the mode it had, whatever the umask is.
TEST(OutputPolicy, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    auto dir = makeTempDir("mode");
    writeNumbered(dir / "in.pdf", 2);
    struct Case {
        const char* umask;
        unsigned expected;
    };
    for (const Case& c : {Case{"077", 0600}, Case{"022", 0644}, Case{"027", 0640}}) {
        // Without this the second and third rounds would replace a file and see its old mode
        // instead of the umask's effect.
        fs::remove(dir / "out.pdf");
        auto r = tanupdfIn(dir, std::string("umask ") + c.umask + " &&", "split in.pdf 1 out.pdf");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(modeOf(dir / "out.pdf"), c.expected) << c.umask;
    }
    ::chmod((dir / "out.pdf").c_str(), 0604);
    // A new file under umask 077 would be 0600, so 0604 can only have been taken over from the
    // file being replaced.
    auto r = tanupdfIn(dir, "umask 077 &&", "crop in.pdf out.pdf --top 5");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(modeOf(dir / "out.pdf"), 0604u);
}

TEST(OutputPolicy, LongNamesAndFileSizeLimits)
{
    auto dir = makeTempDir("limits");
    writeNumbered(dir / "in.pdf", 4);
    // The longest legal name: a temporary name made from it would not fit.
    const std::string longest = std::string(251, 'n') + ".pdf";
    // 251 letters and ".pdf" make 255 bytes, the usual limit for one file name on Linux. Adding
    // even one character for a temporary name would make it illegal.
    auto r = tanupdfIn(dir, "", "split in.pdf 1-2 " + longest);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir / longest));

    // Past the file size limit the write fails cleanly: no partial file, no
    // temporary left behind, the old output kept.
    const auto before = entries(dir);
    const auto old = readFileBytes(dir / longest);
    // `ulimit -f 1` allows one block, 512 or 1024 bytes depending on the shell, which a merged
    // file of twelve pages exceeds. The output already exists, so this also tests that a failed
    // replacement leaves the old file alone.
    r = tanupdfIn(dir, "ulimit -f 1 &&", "merge " + longest + " in.pdf in.pdf in.pdf");
    EXPECT_EQ(r.exitCode, 1);
    // The listing compares names only; the next line compares the content of the old output.
    EXPECT_EQ(entries(dir), before);
    EXPECT_EQ(readFileBytes(dir / longest), old);
}

TEST(OutputPolicy, AnOptionNameIsNeverTakenForTheOutput)
{
    auto dir = makeTempDir("option");
    writeNumbered(dir / "in.pdf", 2);
    // In each command an option name stands where the output belongs, right after in.pdf. Taking
    // words purely by position would write a file called "--top", "--prefix" or "--pages".
    for (const char* command :
         {"crop in.pdf --top 5 out.pdf", "bates in.pdf --prefix X out.pdf", "crop in.pdf --pages 1 out.pdf"}) {
        auto r = tanupdfIn(dir, "", command);
        EXPECT_EQ(r.exitCode, 1) << command;
        EXPECT_NE(r.err.find("option name"), std::string::npos) << r.err;
    }
    EXPECT_EQ(entries(dir), std::vector<std::string>{"in.pdf"});
}

TEST(OutputPolicy, BatesRefusesNumbersPastTheSixtyFourBitRange)
{
    auto dir = makeTempDir("bates");
    writeNumbered(dir / "in.pdf", 8);
    // Eight pages from ...805 would end at ...812, five past the largest signed 64-bit number,
    // 9223372036854775807. The first three numbers would still fit, yet no output may appear.
    auto r = tanupdfIn(dir, "", "bates in.pdf out.pdf --start 9223372036854775805");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    // The last start that fits: the eighth page gets the largest number.
    r = tanupdfIn(dir, "", "bates in.pdf out.pdf --digits 1 --start 9223372036854775800");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The eighth page is start plus seven: ...800 + 7 = ...807. The options -f 8 -l 8 limit the
    // extracted text to that page.
    auto text = runCommand("pdftotext -f 8 -l 8 " + q(dir / "out.pdf") + " -").out;
    EXPECT_NE(text.find("BATES-9223372036854775807"), std::string::npos) << text;
}

TEST(OutputPolicy, OutsideTextIsPrintedWithoutControlCharacters)
{
    auto dir = makeTempDir("names");
    // The name holds an escape sequence, a newline, a lone 0x9b byte and U+009B in UTF-8 (c2 9b),
    // the one-character form of ESC [. The literal is split because a hex escape takes every hex
    // digit that follows: "\x9b2J" would be read as \x9b2 and a J.
    const std::string evil = "a\x1b[31mred\nline\x9b"
                             "2J\xc2\x9b"
                             "3J";
    auto input = writeNumbered(dir / (evil + ".pdf"), 2);
    writeNumbered(dir / "b.pdf", 2);
    const auto out = dir / (evil + "-out.pdf");
    std::vector<std::string> commands = writingCommands();
    for (auto& c : commands)
        c = withOperands(c, q(input), q(out));
    commands.push_back("diff " + q(input) + " " + q(dir / "b.pdf"));
    commands.push_back("doctor " + q(input));
    commands.push_back("info " + q(dir / (evil + "-missing.pdf")));
    // Here the control characters sit in the page range, so text from an argument that is not a
    // path is covered too.
    commands.push_back("split " + q(input) + " " + shellQuote("9\x1b[2J") + " " + q(out));
    for (const auto& command : commands) {
        fs::remove(out);
        auto r = tanupdf(command);
        for (const std::string* stream : {&r.out, &r.err}) {
            EXPECT_EQ(stream->find('\x1b'), std::string::npos) << command << "\n" << *stream;
            EXPECT_EQ(stream->find("\xc2\x9b"), std::string::npos) << command;
            EXPECT_EQ(stream->find('\x9b'), std::string::npos) << command;
            // Newlines that end a message are fine; only one followed by "line" comes from the
            // file name.
            EXPECT_EQ(stream->find("\nline"), std::string::npos) << command << "\n" << *stream;
        }
        // A silent command would pass all the searches above without proving anything.
        EXPECT_FALSE(r.out.empty() && r.err.empty()) << command;
    }
}

TEST(OutputPolicy, OwnerRestrictedInputsKeepTheirProtection)
{
    // Opened without a password (an empty user password), restricted by an
    // owner password: every output keeps the same protection.
    auto dir = makeTempDir("protected");
    writeNumbered(dir / "plain.pdf", 2);
    // The empty first password is the user password, so the file opens without one. The 256
    // selects 256-bit keys, and the two options forbid printing and changes.
    auto r = runCommand("qpdf --encrypt '' owner-secret 256 --print=none --modify=none -- " + q(dir / "plain.pdf") +
                        " " + q(dir / "in.pdf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& command : writingCommands()) {
        const auto out = dir / "out.pdf";
        fs::remove(out);
        r = tanupdf(withOperands(command, q(dir / "in.pdf"), q(out)));
        ASSERT_EQ(r.exitCode, 0) << command << ": " << r.err;
        auto shown = runCommand("qpdf --show-encryption " + q(out)).out;
        // R = 6 is the security handler revision that goes with qpdf's 256-bit encryption; another
        // number would mean the output was encrypted anew in a different way.
        EXPECT_NE(shown.find("R = 6"), std::string::npos) << command << "\n" << shown;
        EXPECT_NE(shown.find("print low resolution: not allowed"), std::string::npos) << command << "\n" << shown;
        EXPECT_NE(shown.find("modify document assembly: not allowed"), std::string::npos) << command;
    }
}
