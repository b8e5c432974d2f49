#include "kit/Cloud/AI/TanuKeychainStore.h"

#include "platform/crypto/Uuid.h"
#include "platform/keychain/KeychainError.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

// These tests talk to a real Secret Service: `make test` runs them on a
// private session bus with an unlocked gnome-keyring of its own.

using tanu::kit::TanuKeychainStore;
using namespace tanu::test;

namespace {
std::string uniqueService()
{
    return "com.tanuforge.test." + tanu::platform::Uuid::random().uuidString();
}

// The shared-session tests store and delete real items, so they only run
// against the throwaway keyring that scripts/run-tests starts, never against
// the developer's own.
class TanuKeychainStoreTest : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!std::getenv("TANU_TEST_KEYRING_DIR"))
            GTEST_SKIP() << "needs the private secret service of scripts/run-tests (make test)";
    }
};

CommandResult secretToolLookup(const std::string& service, const std::string& account)
{
    return runCommand("secret-tool lookup service " + shellQuote(service) + " account " + shellQuote(account));
}
} // namespace

TEST_F(TanuKeychainStoreTest, SaveReplaceLoadAndDelete)
{
    const std::string service = uniqueService();
    EXPECT_FALSE(TanuKeychainStore::exists(service, "openAI"));
    EXPECT_EQ(TanuKeychainStore::load(service, "openAI"), std::nullopt);
    TanuKeychainStore::remove(service, "openAI"); // nothing to delete: no error

    TanuKeychainStore::save("sk-first", service, "openAI");
    EXPECT_EQ(TanuKeychainStore::load(service, "openAI"), "sk-first");
    TanuKeychainStore::save("sk-second ünïcode", service, "openAI");
    EXPECT_EQ(TanuKeychainStore::load(service, "openAI"), "sk-second ünïcode");
    EXPECT_TRUE(TanuKeychainStore::exists(service, "openAI"));

    // One item per pair: the replacement did not leave a second one behind.
    auto search = runCommand("secret-tool search --all service " + shellQuote(service));
    std::size_t items = 0;
    for (std::size_t at = search.out.find("\n[/"); at != std::string::npos; at = search.out.find("\n[/", at + 1))
        ++items;
    if (search.out.rfind("[/", 0) == 0)
        ++items;
    EXPECT_EQ(items, 1u) << search.out;

    // Accounts under one service are independent.
    TanuKeychainStore::save("other", service, "anthropic");
    TanuKeychainStore::remove(service, "openAI");
    EXPECT_EQ(TanuKeychainStore::load(service, "openAI"), std::nullopt);
    EXPECT_FALSE(TanuKeychainStore::exists(service, "openAI"));
    EXPECT_EQ(TanuKeychainStore::load(service, "anthropic"), "other");
    TanuKeychainStore::remove(service, "anthropic");
}

TEST_F(TanuKeychainStoreTest, EmptySecretIsAnItem)
{
    const std::string service = uniqueService();
    TanuKeychainStore::save("", service, "ollama");
    EXPECT_EQ(TanuKeychainStore::load(service, "ollama"), "");
    EXPECT_TRUE(TanuKeychainStore::exists(service, "ollama"));
    TanuKeychainStore::remove(service, "ollama");
}

TEST_F(TanuKeychainStoreTest, OtherClientsSeeTheItemsByServiceAndAccount)
{
    // The pair the AI settings use for the user's own OpenAI key.
    const std::string service = "com.tanuforge.tanupdf.ai";
    TanuKeychainStore::save("sk-test-0123456789", service, "openAI");
    auto found = secretToolLookup(service, "openAI");
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, "sk-test-0123456789");

    // And an item stored by another client is read back.
    auto stored = runCommand("{ printf %s " + shellQuote("from-tool") + " | secret-tool store --label=x service " +
                             shellQuote(service) + " account openAI; }");
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_EQ(TanuKeychainStore::load(service, "openAI"), "from-tool");

    TanuKeychainStore::remove(service, "openAI");
    EXPECT_NE(secretToolLookup(service, "openAI").exitCode, 0);
}

TEST_F(TanuKeychainStoreTest, TextsThatAreNotUtf8AreRefused)
{
    const std::string service = uniqueService();
    const std::string badAccount = "\xff\xfe";
    EXPECT_THROW(TanuKeychainStore::save("x", service, badAccount), tanu::platform::KeychainError);
    // A secret that could never be read back as text is refused at once.
    EXPECT_THROW(TanuKeychainStore::save("sk-\xff\xfe", service, "openAI"), tanu::platform::KeychainError);
    EXPECT_FALSE(TanuKeychainStore::exists(service, "openAI"));
    EXPECT_FALSE(TanuKeychainStore::exists(service, badAccount));
    EXPECT_EQ(TanuKeychainStore::load(service, badAccount), std::nullopt);
}

// With the keyring locked and no way to prompt, a save fails and must leave
// the earlier secret in place; exists still reports the locked item without
// asking. This runs on a bus and keyring of its own (the shared one stays
// unlocked for the other tests): the test starts itself again inside
// dbus-run-session.
TEST(TanuKeychainStoreLockedTest, FailedSaveOnALockedKeyringKeepsTheOldSecret)
{
    const std::string service = "com.tanuforge.tanupdf.ai";
    const std::string account = "openAI";
    const char* childDir = std::getenv("TANU_LOCKED_KEYRING_DIR");
    if (!childDir) {
        auto dir = makeTempDir("locked-keyring");
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string script =
            "set -e\n"
            "d=" +
            shellQuote(dir.string()) +
            "\n"
            "mkdir -p \"$d/data\" \"$d/run\" && chmod 700 \"$d/run\"\n"
            "printf pw | env HOME=\"$d\" XDG_DATA_HOME=\"$d/data\" XDG_RUNTIME_DIR=\"$d/run\" "
            "gnome-keyring-daemon --unlock --components=secrets >/dev/null\n"
            "TANU_LOCKED_KEYRING_DIR=\"$d\" " +
            shellQuote(self) +
            " --gtest_filter=TanuKeychainStoreLockedTest.FailedSaveOnALockedKeyringKeepsTheOldSecret\n";
        writeFileBytes(dir / "session.sh", std::vector<unsigned char>(script.begin(), script.end()));
        auto child = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 dbus-run-session -- sh " +
                                shellQuote((dir / "session.sh").string()));
        EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
        EXPECT_NE(child.out.find("[  PASSED  ] 1 test"), std::string::npos) << child.out;
        return;
    }

    const std::string keyring = childDir;
    auto waitForService = [] {
        for (int i = 0; i < 100; ++i) {
            auto owner = runCommand("gdbus call --session --dest org.freedesktop.DBus --object-path "
                                    "/org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "
                                    "org.freedesktop.secrets");
            if (owner.out.find("true") != std::string::npos)
                return true;
            runCommand("sleep 0.1");
        }
        return false;
    };
    ASSERT_TRUE(waitForService());

    TanuKeychainStore::save("sk-old-0123456789", service, account);
    ASSERT_EQ(secretToolLookup(service, account).out, "sk-old-0123456789");

    auto locked = runCommand("gdbus call --session --dest org.freedesktop.secrets --object-path "
                             "/org/freedesktop/secrets --method org.freedesktop.Secret.Service.Lock "
                             "\"['/org/freedesktop/secrets/collection/login']\"");
    ASSERT_EQ(locked.exitCode, 0) << locked.err;

    EXPECT_THROW(TanuKeychainStore::save("sk-new-0123456789", service, account), tanu::platform::KeychainError);
    EXPECT_TRUE(TanuKeychainStore::exists(service, account));
    // Nor can it be removed: the failure is reported, the item stays.
    EXPECT_THROW(TanuKeychainStore::remove(service, account), tanu::platform::KeychainError);
    EXPECT_TRUE(TanuKeychainStore::exists(service, account));
    EXPECT_EQ(TanuKeychainStore::load(service, account), std::nullopt);

    // Unlock again by replacing the daemon with one given the password.
    auto unlocked =
        runCommand("{ printf pw | env HOME=" + shellQuote(keyring) + " XDG_DATA_HOME=" + shellQuote(keyring + "/data") +
                   " XDG_RUNTIME_DIR=" + shellQuote(keyring + "/run") +
                   " gnome-keyring-daemon --replace --unlock --components=secrets; }");
    ASSERT_EQ(unlocked.exitCode, 0) << unlocked.err;
    ASSERT_TRUE(waitForService());
    CommandResult found;
    for (int i = 0; i < 50 && found.out.empty(); ++i) {
        found = secretToolLookup(service, account);
        if (found.out.empty())
            runCommand("sleep 0.1");
    }
    EXPECT_EQ(found.out, "sk-old-0123456789");
    EXPECT_EQ(TanuKeychainStore::load(service, account), "sk-old-0123456789");

    TanuKeychainStore::remove(service, account);
    EXPECT_NE(secretToolLookup(service, account).exitCode, 0);
    EXPECT_FALSE(TanuKeychainStore::exists(service, account));
}
