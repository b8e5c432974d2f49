/*
 * Pins down a fixed registry of applications and how one of them is found, started or brought
 * forward. The first tests look at the registry's values; the later ones use sandboxed desktop
 * entries, names on the session bus, named helper processes and, under a window manager, real
 * windows. Effects in other processes can arrive late, so they are polled with eventually. Launch
 * prefers an application that already runs to starting its installed entry.
 */
#include "kit/System/Suite/TanuSuiteApp.h"
#include "platform/notify/SessionBus.h"

#include "kit/System/SuiteTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tanu::kit;
using namespace tanu::test;
using tanu::platform::Json;
using tanu::platform::SessionBus;

TEST(TanuSuiteAppTest, RegistryHoldsFiftyThreeApplicationsWithTheNamedOnesInPlace)
{
    const auto& all = TanuSuiteApp::allCases();
    ASSERT_EQ(all.size(), 53u);
    const std::map<int, std::pair<std::string, std::string>> named = {
        {1, {"TanuKill", "xmark.octagon.fill"}},   {2, {"RodaZAZ", "memorychip.fill"}},
        {3, {"TanuPulse", "waveform.path.ecg"}},   {7, {"TanuFocus", "timer"}},
        {8, {"TanuTask", "checklist.checked"}},    {28, {"TanuMusic", "music.note.list"}},
        {30, {"TanuMixer", "slider.horizontal.3"}}};
    for (const auto& [position, row] : named) {
        // Positions in the table count from 1, so position 28 is all[27].
        EXPECT_EQ(all[position - 1].rawValue(), row.first);
        EXPECT_EQ(all[position - 1].symbolName(), row.second);
    }
    std::map<std::string, int> symbols;
    std::set<std::string> raws;
    for (auto app : all) {
        ++symbols[std::string(app.symbolName())];
        raws.insert(std::string(app.rawValue()));
        EXPECT_EQ(app.id(), app.rawValue());
        EXPECT_EQ(TanuSuiteApp::fromRawValue(app.rawValue()), app);
        EXPECT_EQ(TanuSuiteApp::fromJson(app.toJson()), app);
    }
    EXPECT_EQ(raws.size(), 53u);
    // 53 applications with 52 distinct symbols leave room for one shared pair, named in the next
    // check.
    EXPECT_EQ(symbols.size(), 52u);
    EXPECT_EQ(symbols["checkmark.shield.fill"], 2);
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::rodaZAZ).bundleIdentifier(), "com.tanuforge.rodazaz");
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::rodaZAZ).toJson().dump(), "\"RodaZAZ\"");
}

TEST(TanuSuiteAppTest, RawValuesMatchExactlyWhateverTheLocale)
{
    // Turkish case rules would turn "I" into a dotless ı.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::tanuDisplay).lowercasedRawValue(), "tanudisplay");
    EXPECT_EQ(TanuSuiteApp(TanuSuiteApp::tanuVPN).bundleIdentifier(), "com.tanuforge.tanuvpn");
    // The locale is process-wide, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    // Near misses in case, an empty text and a leading space: the lookup neither folds nor trims.
    for (const char* text : {"rodazaz", "RODAZAZ", "", " RodaZAZ", "Tanukill"})
        EXPECT_FALSE(TanuSuiteApp::fromRawValue(text)) << text;
    // Decoding throws where the lookup by raw value returns nothing; a number is refused too and
    // not taken as a position.
    EXPECT_THROW(TanuSuiteApp::fromJson(Json("rodazaz")), tanu::platform::JsonError);
    EXPECT_THROW(TanuSuiteApp::fromJson(Json(2)), tanu::platform::JsonError);
}

TEST(TanuSuiteAppTest, InstalledMeansADesktopEntryAndThePersonalOneWins)
{
    DesktopSandbox desktop;
    TanuSuiteApp backup = TanuSuiteApp::tanuBackup;
    EXPECT_FALSE(backup.isInstalled());
    EXPECT_FALSE(backup.launch()); // neither installed nor running

    auto system = desktop.install(desktop.system, backup.bundleIdentifier(), "/bin/true");
    EXPECT_EQ(backup.installedURL(), system);
    // The system entry stays in place, so the changed answer shows precedence and not replacement.
    auto user = desktop.install(desktop.user, backup.bundleIdentifier(), "/bin/true");
    EXPECT_EQ(backup.installedURL(), user);
    // A folder with the entry's name is no entry.
    TanuSuiteApp rescue = TanuSuiteApp::tanuRescue;
    // A check for mere existence would accept this folder, so the lookup must look at the file
    // type as well.
    std::filesystem::create_directories(desktop.user / "applications" / (rescue.bundleIdentifier() + ".desktop"));
    EXPECT_FALSE(rescue.isInstalled());
}

TEST(TanuSuiteAppTest, LaunchStartsTheInstalledEntryOnce)
{
    DesktopSandbox desktop;
    auto marker = makeTempDir("launch") / "started";
    TanuSuiteApp vault = TanuSuiteApp::tanuVault;
    // The command appends to the marker, a side effect that shows the entry's command was really
    // run.
    desktop.install(desktop.system, vault.bundleIdentifier(), "/bin/sh -c \"echo x >> " + marker.string() + "\"");
    EXPECT_FALSE(vault.isRunning());
    EXPECT_TRUE(vault.launch());
    // launch may return before the program has done its work, so the marker is waited for.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(marker); }));
}

TEST(TanuSuiteAppTest, RunningByBusNameIgnoringCaseAndLaunchActivatesIt)
{
    TanuSuiteApp pulse = TanuSuiteApp::tanuPulse;
    EXPECT_FALSE(pulse.isRunning());
    std::atomic<int> activations = 0;
    // The owned name has capitals while the bundle identifier is lower-case, and the lookup has to
    // match them. The counter is atomic because the callback may run on another thread.
    auto owner = SessionBus::ownName("com.tanuforge.TanuPulse", [&] { ++activations; });
    ASSERT_TRUE(owner);
    EXPECT_TRUE(pulse.isRunning());

    // Installed as well: launch must activate the running one, not start another.
    DesktopSandbox desktop;
    auto marker = makeTempDir("launch") / "second";
    desktop.install(desktop.user, pulse.bundleIdentifier(), "/bin/sh -c \"echo x >> " + marker.string() + "\"");
    EXPECT_TRUE(pulse.launch());
    EXPECT_TRUE(eventually([&] { return activations == 1; }));
    // Absence can't be polled for, so a wrongly started second instance gets 100 ms to leave its
    // marker.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Giving up the name ends the running state, though the bus may need a moment to report it.
    owner.reset();
    EXPECT_TRUE(eventually([&] { return !pulse.isRunning(); }));
}

// Other programs of the machine may carry any name at any moment: the test
// looks only for the process it started.
TEST(TanuSuiteAppTest, RunningByProcessNameIgnoringCase)
{
    TanuSuiteApp clean = TanuSuiteApp::tanuClean;
    auto has = [](const std::vector<int>& pids, pid_t pid) {
        return std::find(pids.begin(), pids.end(), pid) != pids.end();
    };
    // The pid is kept outside the block because it is needed after the process object is gone.
    pid_t started = 0;
    {
        NamedProcess process("TANUCLEAN");
        started = process.pid();
        EXPECT_TRUE(has(clean.runningProcessIDs(), started));
        EXPECT_TRUE(clean.isRunning());
        EXPECT_FALSE(has(TanuSuiteApp(TanuSuiteApp::tanuSync).runningProcessIDs(), started));
    }
    // Leaving the block ended the process, so its pid must drop out of the list.
    EXPECT_FALSE(has(clean.runningProcessIDs(), started));
}

namespace {

std::string run(const std::string& command)
{
    // Trailing line ends and spaces are cut so that window ids compare equal as text and a search
    // without a match gives an empty string.
    auto result = runCommand(command);
    while (!result.out.empty() && (result.out.back() == '\n' || result.out.back() == ' '))
        result.out.pop_back();
    return result.out;
}

} // namespace

// A suite application that runs only as a process is brought forward through
// its window: run by tests/kit-ui/Windows/window-manager-check.sh under Xvfb
// with openbox; skipped everywhere else.
TEST(TanuSuiteAppWindowTest, AProcessOnlyApplicationIsFrontedThroughItsWindow)
{
    if (!std::getenv("TANU_WINDOW_MANAGER_TESTS") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    // xmessage announces no process id: the test gives its window one, as
    // toolkits do for their windows.
    NamedProcess clean("TanuClean", "xmessage -title tanu-clean-window 'TanuClean'");
    NamedProcess other("TanuOther", "xmessage -title tanu-other-window 'Other'");
    std::string cleanWindow, otherWindow;
    ASSERT_TRUE(eventually([&] {
        // Both ids are read anew on each attempt, since the two windows appear independently.
        cleanWindow = run("xdotool search --name tanu-clean-window");
        otherWindow = run("xdotool search --name tanu-other-window");
        return !cleanWindow.empty() && !otherWindow.empty();
    })) << "the windows did not appear";
    // This property ties the window to the pid of the named process; without it nothing on the
    // window leads back to the application's process.
    ASSERT_EQ(
        runCommand("xprop -id " + cleanWindow + " -f _NET_WM_PID 32c -set _NET_WM_PID " + std::to_string(clean.pid()))
            .exitCode,
        0);
    // The other window is made active first; otherwise the check after launch could pass without
    // any change.
    runCommand("xdotool windowactivate " + otherWindow);
    ASSERT_TRUE(eventually([&] { return run("xdotool getactivewindow") == otherWindow; }));

    EXPECT_TRUE(TanuSuiteApp(TanuSuiteApp::tanuClean).launch());
    EXPECT_TRUE(eventually([&] { return run("xdotool getactivewindow") == cleanWindow; }))
        << "active: " << run("xdotool getactivewindow") << ", wanted " << cleanWindow;

    // A process of the application without a window: nothing to bring
    // forward, and no second instance is started.
    NamedProcess windowless("TanuSync");
    EXPECT_FALSE(TanuSuiteApp(TanuSuiteApp::tanuSync).launch());
}
