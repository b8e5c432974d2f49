/*
 * Checks the account file on disk: where it lies, what saving writes, what reading accepts and
 * what clearing removes. TanuCreditsAccountManager takes a primary folder, an optional legacy
 * folder and a gateway address; the cleaned address is part of the member name, so tokens of
 * several gateways share one JSON object. The tests seed files directly and compare raw bytes,
 * permissions and folder listings, which pins the format and exposes leftovers.
 */
#include "kit/Cloud/Account/TanuAccountTokenFile.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"

#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tanu::kit;
using namespace tanu::test;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes exact for the
// comparisons.
std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& p, const std::string& text)
{
    // Missing parent folders are made first, so a test can seed a nested path directly. The stream
    // is a temporary that closes at the end of the statement, so the text is in the file before
    // the next step.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

unsigned mode(const fs::path& p)
{
    // Zeroed so that a failed stat yields mode 0, which matches none of the expected modes. The
    // mask drops the file type and keeps the permission and special bits.
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare reliably.
    std::sort(out.begin(), out.end());
    return out;
}

class TanuAccountTokenFileTest : public testing::Test {
  protected:
    // Values inherited from the calling shell would shift the default places and the gateway
    // address, so they are cleared before each test.
    void SetUp() override
    {
        ::unsetenv("TANUFORGE_ACCOUNT_DIR");
        ::unsetenv("REDIVADIRA_ACCOUNT_DIR");
        ::unsetenv("TANUFORGE_API_URL");
        dir = makeTempDir("account");
    }
    void TearDown() override
    {
        ::unsetenv("TANUFORGE_ACCOUNT_DIR");
        ::unsetenv("REDIVADIRA_ACCOUNT_DIR");
    }
    fs::path dir;
};

} // namespace

TEST_F(TanuAccountTokenFileTest, Locations)
{
    const auto base = fs::path(std::getenv("XDG_DATA_HOME"));
    auto standard = TanuAccountTokenFile::locate(std::nullopt, std::nullopt);
    EXPECT_EQ(standard.primaryAccountFile(), base / "Tanuforge/account.json");
    EXPECT_EQ(standard.legacySeoAccountFile(), base / "com.redivadIRA.redivadIRA/account.json");

    // A blank variable means the default place; the second one is not read then.
    ::setenv("TANUFORGE_ACCOUNT_DIR", "  ", 1);
    ::setenv("REDIVADIRA_ACCOUNT_DIR", dir.c_str(), 1);
    EXPECT_EQ(TanuAccountTokenFile::locate(std::nullopt, std::nullopt).primaryAccountFile(),
              standard.primaryAccountFile());
    ::unsetenv("TANUFORGE_ACCOUNT_DIR");
    // With the first variable gone the second one names the primary folder, and there is then no
    // legacy file.
    auto fromSibling = TanuAccountTokenFile::locate(std::nullopt, std::nullopt);
    EXPECT_EQ(fromSibling.primaryAccountFile(), dir / "account.json");
    EXPECT_FALSE(fromSibling.legacySeoAccountFile());

    // Folders passed in win over the environment: REDIVADIRA_ACCOUNT_DIR is still set at this
    // point.
    auto given = TanuAccountTokenFile::locate(dir / "a", dir / "b");
    EXPECT_EQ(given.primaryAccountFile(), dir / "a/account.json");
    EXPECT_EQ(given.legacySeoAccountFile(), dir / "b/account.json");
}

TEST_F(TanuAccountTokenFileTest, SaveWritesPrivatePrettySortedFileAndKeepsOtherMembers)
{
    const auto file = dir / "acct/account.json";
    // Wider permissions before, another gateway's token and a non-text member.
    write(file, R"({"zeta":7,"account-token https://other.example":"other-token"})");
    ::chmod(file.c_str(), 0644);
    ::chmod(file.parent_path().c_str(), 0755);

    TanuCreditsAccountManager manager(dir / "acct", std::nullopt, "  https://gw.example/ ");
    ASSERT_TRUE(manager.saveToken("  tok-1 \n"));
    // The token and the address are trimmed, and the address loses its final slash. The bytes are
    // fixed too: sorted members, two-space indent, a blank on both sides of the colon, escaped
    // slashes and no newline at the end.
    EXPECT_EQ(read(file), "{\n"
                          "  \"account-token https:\\/\\/gw.example\" : \"tok-1\",\n"
                          "  \"account-token https:\\/\\/other.example\" : \"other-token\",\n"
                          "  \"zeta\" : 7\n"
                          "}");
    // Saving narrows the modes of an existing file and folder, here from 0644 and 0755.
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(file.parent_path()), 0700u);
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"account.json"});

    // The same address without blanks and slashes selects the same token.
    TanuCreditsAccountManager same(dir / "acct", std::nullopt, "https://gw.example");
    EXPECT_EQ(same.savedToken(), "tok-1");
    // Clearing removes our member only.
    same.clearLocalToken();
    EXPECT_FALSE(same.savedToken());
    // The other gateway's token and "zeta" are the two that remain.
    EXPECT_EQ(tanu::platform::Json::parse(read(file)).size(), 2u);
}

TEST_F(TanuAccountTokenFileTest, RefusedTokensAndUntouchedFiles)
{
    TanuCreditsAccountManager manager(dir, std::nullopt, "https://gw.example");
    const auto file = dir / "account.json";
    // Blanks and line ends around a token are trimmed, but nothing may be left empty and no
    // control character may stand inside, be it a line break, a tab or 0x7f. A refused token does
    // not even create the file.
    for (const char* bad : {" \n\t ", "tok\r\nX-Injected: 1", "tok\x7f", "a\tb"}) {
        EXPECT_FALSE(manager.saveToken(bad)) << bad;
        EXPECT_FALSE(fs::exists(file));
    }
    // A file that is no object holds no token and is replaced by the next save.
    write(file, "[1,2]");
    EXPECT_FALSE(manager.savedToken());
    manager.clearLocalToken();
    EXPECT_EQ(read(file), "[1,2]");
    ASSERT_TRUE(manager.saveToken("t"));
    EXPECT_EQ(read(file), "{\n  \"account-token https:\\/\\/gw.example\" : \"t\"\n}");
    // Clearing an absent key leaves the bytes as they were; clearing the last
    // member leaves the empty object.
    TanuCreditsAccountManager other(dir, std::nullopt, "https://elsewhere.example");
    const auto before = read(file);
    other.clearLocalToken();
    EXPECT_EQ(read(file), before);
    manager.clearLocalToken();
    EXPECT_EQ(read(file), "{}");
    // A token with control characters in the file is not handed out.
    write(file, R"({"account-token https:\/\/gw.example":"a\u0000b"})");
    EXPECT_FALSE(manager.savedToken());
}

TEST_F(TanuAccountTokenFileTest, LegacyFileIsReadAfterAndWrittenOnlyWhenItExists)
{
    const auto primary = dir / "p/account.json";
    const auto legacy = dir / "l/account.json";
    TanuCreditsAccountManager manager(dir / "p", dir / "l", "https://gw.example");
    ASSERT_TRUE(manager.saveToken("fresh"));
    // A save does not create the legacy folder.
    EXPECT_FALSE(fs::exists(legacy.parent_path()));

    write(primary, R"({"account-token https:\/\/gw.example":"  "})");
    write(legacy, R"({"account-token https:\/\/gw.example":"old"})");
    // A blank token in the primary file counts as none, so reading goes on to the legacy file.
    EXPECT_EQ(manager.savedToken(), "old");
    ASSERT_TRUE(manager.saveToken("new"));
    EXPECT_EQ(read(legacy), read(primary));
    EXPECT_EQ(mode(legacy), 0600u);
    manager.clearLocalToken();
    // Clearing has to cover both files, or the "new" just copied to the legacy file would come
    // back through the fallback.
    EXPECT_FALSE(manager.savedToken());
}

TEST_F(TanuAccountTokenFileTest, FailedReplaceKeepsTheOldFileAndLeavesNothingBehind)
{
    const auto file = dir / "account.json";
    TanuCreditsAccountManager manager(dir, std::nullopt, "https://gw.example");
    ASSERT_TRUE(manager.saveToken("old"));
    const auto before = read(file);
    // An immutable target makes the rename over it fail (root ignores modes).
    if (runCommand("chattr +i " + shellQuote(file.string()) + " 2>/dev/null").exitCode != 0)
        GTEST_SKIP() << "the file system cannot mark files immutable";
    // The result is kept and checked only after the flag is off again, since an immutable file
    // cannot be deleted either.
    const bool saved = manager.saveToken("new");
    runCommand("chattr -i " + shellQuote(file.string()));
    EXPECT_FALSE(saved);
    EXPECT_EQ(read(file), before);
    // A single name shows that no temporary file outlives the failed rename.
    EXPECT_EQ(names(dir), std::vector<std::string>{"account.json"});
}

TEST_F(TanuAccountTokenFileTest, UnwritableFolderFailsTheSave)
{
    // A regular file in the path stops the folder from being created even for root, which
    // permission bits would not.
    write(dir / "blocker", "a file where the folder should be");
    TanuCreditsAccountManager manager(dir / "blocker/sub", std::nullopt, "https://gw.example");
    EXPECT_FALSE(manager.saveToken("tok"));
    EXPECT_FALSE(manager.savedToken());
}
