/*
 * Checks two kinds of stored state through their visible effects. The ledger half claims, marks
 * and resets prompts, then reads the raw preference entry to pin down how it is stored; its steps
 * share one entry, so their order matters. The autostart half writes a desktop entry, edits it by
 * hand and removes it again, comparing the file with what the query reports.
 */
#include "kit/System/Permissions/TanuLaunchAtLogin.h"
#include "kit/System/Permissions/TanuPermissionPromptLedger.h"
#include "platform/io/FileIO.h"
#include "platform/prefs/Preferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::platform::Preferences;

TEST(TanuPermissionPromptLedgerTest, ClaimsOnceMarksResetsAndReadsBadDataAsEmpty)
{
    Preferences defaults("com.tanuforge.ledgertest");
    TanuPermissionPromptLedger ledger("promptLedger", defaults);
    const auto t1 = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    const auto t2 = t1 + std::chrono::seconds(60);

    EXPECT_TRUE(ledger.claimOneTimePrompt("screen", t1));
    EXPECT_FALSE(ledger.claimOneTimePrompt("screen", t2));
    EXPECT_TRUE(ledger.hasPrompted("screen"));
    // The entry maps a prompt name to seconds since the clock's epoch; the refused claim at t2
    // must leave t1 in place.
    EXPECT_EQ(defaults.value("promptLedger")->find("screen")->asDouble(), 1'700'000'000.0);
    ledger.reset("screen");
    EXPECT_FALSE(ledger.hasPrompted("screen"));
    EXPECT_TRUE(ledger.claimOneTimePrompt("screen", t1));

    ledger.markPrompted("files", t1);
    ledger.markPrompted("files", t2);
    // Marking overwrites where claiming refuses, so the later time stays: 1'700'000'000 + 60.
    EXPECT_EQ(defaults.value("promptLedger")->find("files")->asDouble(), 1'700'000'060.0);
    ledger.resetAll();
    EXPECT_FALSE(ledger.hasPrompted("files"));
    EXPECT_FALSE(defaults.value("promptLedger"));

    defaults.set("promptLedger", Json(Json::Object{{"files", Json("yesterday")}, {"screen", Json(3.0)}}));
    EXPECT_FALSE(ledger.hasPrompted("screen")) << "one value of the wrong shape: the whole entry reads as empty";
    ledger.markPrompted("mic", t1);
    // Writing over a malformed entry starts from an empty one, so only "mic" is left.
    EXPECT_EQ(defaults.value("promptLedger")->size(), 1u);

    // Of many concurrent claims exactly one wins.
    std::atomic<int> wins{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] { wins += ledger.claimOneTimePrompt("camera", t1) ? 1 : 0; });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wins, 1);
}

TEST(TanuLaunchAtLoginTest, AutostartEntryOnATemporaryConfigFolder)
{
    const TanuLaunchAtLogin::Item item{"com.tanuforge.logintest", "Tanu Login Test", "/opt/Tanu Apps/bin/tanu$pdf"};
    const auto path = TanuLaunchAtLogin::entryPath(item);
    EXPECT_EQ(path.parent_path().filename(), "autostart");
    // rfind with position 0 can match only at the start, so a result of 0 means the path begins
    // with the sandbox folder.
    EXPECT_EQ(path.string().rfind(tanu::test::sandboxDir().string(), 0), 0u) << "below the test's XDG config folder";
    EXPECT_FALSE(TanuLaunchAtLogin::isEnabled(item));

    TanuLaunchAtLogin::setEnabled(true, item);
    EXPECT_TRUE(TanuLaunchAtLogin::isEnabled(item));
    const std::string entry = tanu::platform::readTextFile(path);
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Tanu Login Test\n"), std::string::npos);
    // Two escapes stack here: quoting puts a backslash before the $, and the desktop file's string
    // rules double that backslash.
    EXPECT_NE(entry.find("Exec=\"/opt/Tanu Apps/bin/tanu\\\\$pdf\"\n"), std::string::npos) << entry;

    tanu::platform::writeFileAtomically(path, std::string_view(entry + "Hidden=true\n"));
    EXPECT_FALSE(TanuLaunchAtLogin::isEnabled(item)) << "an entry the user switched off";

    TanuLaunchAtLogin::setEnabled(false, item);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(TanuLaunchAtLogin::isEnabled(item));
    TanuLaunchAtLogin::setEnabled(false, item); // already off: no error

    // One backslash becomes four, doubled by the quoting and again by the string rules; % is
    // doubled because a single one starts a field code.
    EXPECT_EQ(TanuLaunchAtLogin::execValue("/a\\b%c"), "\"/a\\\\\\\\b%%c\"");
}
