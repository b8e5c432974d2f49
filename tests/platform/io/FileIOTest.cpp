/*
 * Exercises atomic file replacement, whole-file reads and Base64 against a real temporary
 * directory. Most of the checks look at what a write leaves behind: the content, the permission
 * bits and the number of directory entries, which reveals a forgotten temporary. Failures are
 * provoked through missing parents, a read-only directory and a verify callback that throws, after
 * which the old content must still be there.
 */
#include "platform/io/FileIO.h"
#include "platform/io/Base64.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tanu::platform;

TEST(FileIO, ReplacesFilesAtomicallyAndKeepsTheirMode)
{
    auto dir = tanu::test::makeTempDir("io");
    auto file = dir / "out.json";
    writeFileAtomically(file, std::string_view("one"));
    EXPECT_EQ(readTextFile(file), "one");
    // The mode is narrowed between the two writes, so the second one has to carry it over to the
    // replacement; a new file with default permissions would fail the check.
    chmod(file.c_str(), 0600);
    writeFileAtomically(file, std::string_view("two"));
    EXPECT_EQ(readTextFile(file), "two");
    struct stat st {};
    stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    AtomicWriteOptions nested;
    nested.createParents = true;
    writeFileAtomically(dir / "a/b/c.txt", std::string_view("x"), nested);
    EXPECT_EQ(readTextFile(dir / "a/b/c.txt"), "x");
}

TEST(FileIO, FailuresLeaveTheOldFileAndNoTemporary)
{
    auto dir = tanu::test::makeTempDir("io");
    EXPECT_THROW(writeFileAtomically(dir / "missing/x.pdf", std::string_view("x")), FileError);
    EXPECT_THROW(writeFileAtomically(dir, std::string_view("x")), FileError);
    auto ro = dir / "ro";
    std::filesystem::create_directory(ro);
    writeFileAtomically(ro / "keep.txt", std::string_view("old"));
    // Without write permission on the directory no entry can be created or renamed in it, though
    // keep.txt itself stays writable. Writing in place would therefore succeed and be caught
    // below.
    chmod(ro.c_str(), 0500);
    if (access((ro / "probe").c_str(), F_OK) != 0 && getuid() != 0) {
        EXPECT_THROW(writeFileAtomically(ro / "keep.txt", std::string_view("new")), FileError);
        EXPECT_EQ(readTextFile(ro / "keep.txt"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ro), {}), 1);
    }
    // Write permission comes back so that the directory's contents can be removed later.
    chmod(ro.c_str(), 0700);
    EXPECT_THROW(readFile(dir / "nope"), FileError);
    EXPECT_THROW(readFile(dir), FileError);
}

TEST(Base64, RoundTripsAndRejectsMalformedText)
{
    // Lengths 0 to 4 cover every remainder modulo 3, hence every padding form. The last string
    // needs its explicit length because it starts with a NUL.
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)}) {
        auto enc = base64Encode(s.data(), s.size());
        auto dec = base64Decode(enc);
        ASSERT_TRUE(dec);
        EXPECT_EQ(toString(*dec), s);
    }
    EXPECT_EQ(base64Encode(toBytes("foob")), "Zm9vYg==");
    EXPECT_FALSE(base64Decode("Zm9v!"));
    // One character carries only 6 bits, too few for a byte.
    EXPECT_FALSE(base64Decode("Z"));
}

TEST(FileIO, TheTemporaryStaysPrivateAndAFailedCheckKeepsTheOldFile)
{
    auto dir = tanu::test::makeTempDir("io");
    auto file = dir / "out.pdf";
    writeFileAtomically(file, std::string_view("old"));
    AtomicWriteOptions options;
    std::string seen;
    options.verify = [&](std::string_view written) {
        seen = written;
        // While it is checked, the new content has no name of its own beside
        // the old file (or only a private one).
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path() == file)
                continue;
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
        }
        // The exception must reach the caller and stop the replacement.
        throw std::runtime_error("not what was promised");
    };
    EXPECT_THROW(writeFileAtomically(file, std::string_view("new bytes"), options), std::runtime_error);
    EXPECT_EQ(seen, "new bytes");
    EXPECT_EQ(readTextFile(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    // A destination that is a link is written at the file it leads to.
    std::filesystem::create_symlink("out.pdf", dir / "link.pdf");
    // Replacing the link itself would leave a regular file at link.pdf and the old text in
    // out.pdf.
    writeFileAtomically(dir / "link.pdf", std::string_view("through the link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.pdf"));
    EXPECT_EQ(readTextFile(file), "through the link");
}
