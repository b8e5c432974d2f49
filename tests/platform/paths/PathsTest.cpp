/*
 * Checks where the application's folders are found and how path strings are rewritten. The
 * expected folders lie in the test sandbox, so the environment has to point there before these
 * tests run; the one test that changes XDG_DATA_HOME puts it back.
 */
#include "platform/paths/Paths.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paths = tanu::platform::paths;

TEST(Paths, HonourTheEnvironment)
{
    auto sandbox = tanu::test::sandboxDir();
    EXPECT_EQ(paths::applicationSupportDirectory(), sandbox / "data");
    EXPECT_EQ(paths::cachesDirectory(), sandbox / "cache");
    EXPECT_EQ(paths::configDirectory(), sandbox / "config");
    EXPECT_EQ(paths::temporaryDirectory(), sandbox / "tmp");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative value is passed over in favour of the default below the home folder.
    EXPECT_EQ(paths::applicationSupportDirectory(), sandbox / "home" / ".local/share");
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(Paths, MakesPrivateTemporaryFolders)
{
    auto a = paths::makePrivateTemporaryDirectory("tanupdf-");
    auto b = paths::makePrivateTemporaryDirectory("tanupdf-");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), paths::temporaryDirectory());
    struct stat st {};
    ASSERT_EQ(stat(a.c_str(), &st), 0);
    // The mask drops the file type bits, leaving owner-only access.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Paths, ExpandsTildesLikeTheShell)
{
    std::string home = paths::homeDirectory().string();
    EXPECT_EQ(paths::expandTilde("~"), home);
    EXPECT_EQ(paths::expandTilde("~/a/b.pdf"), home + "/a/b.pdf");
    EXPECT_EQ(paths::expandTilde("a/~/b"), "a/~/b");
    EXPECT_EQ(paths::expandTilde(""), "");
    EXPECT_EQ(paths::expandTilde("~no-such-user-xyz/f.pdf"), "~no-such-user-xyz/f.pdf");
    passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(paths::expandTilde("~root/x.pdf"), std::string(root->pw_dir) + "/x.pdf");
    EXPECT_EQ(paths::expandTilde("~root"), std::string(root->pw_dir));
}

TEST(Paths, MakesAbsolutePathsWithoutResolvingLinks)
{
    auto cwd = std::filesystem::current_path();
    // The .. is folded away in the text, so no folder x has to exist.
    EXPECT_EQ(paths::absolutePath("x/../y.pdf"), cwd / "y.pdf");
    EXPECT_EQ(paths::absolutePath("/a/./b/"), "/a/b");
}
