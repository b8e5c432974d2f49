/*
 * Checks which way a command takes to its target and what the caller is told about it. Execute
 * returns a full result and send only success or failure, but both choose between running a
 * command-line tool, leaving an envelope in the mailbox of a running target, starting an installed
 * target, and refusing. The kind's execution style, the tools found and the state of the target
 * decide. Targets are imitated with owned bus names, named processes, scripts and desktop entries,
 * and the number of mailbox files shows whether the mailbox was used.
 */
#include "kit/System/Suite/TanuSuiteCommandBus.h"
#include "platform/notify/SessionBus.h"

#include "kit/System/SuiteTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::test;
using tanu::platform::SessionBus;
namespace fs = std::filesystem;
using K = TanuSuiteCommandKind;
using Route = TanuSuiteCommandTransport::Route;

namespace {
std::size_t fileCount(const TanuSuiteCommandBus& bus)
{
    std::error_code error;
    std::size_t count = 0;
    // A folder that cannot be opened counts as zero, so a bus that never created its folder passes
    // the checks for an empty mailbox. An error while stepping ends the loop with the count so
    // far.
    for (auto it = fs::directory_iterator(bus.commandsDirectory(), error); !error && it != fs::directory_iterator();
         it.increment(error))
        ++count;
    return count;
}
} // namespace

TEST(TanuSuiteCommandDispatchTest, InvalidProcessIdsAreRefusedBeforeAnythingElse)
{
    TanuSuiteCommandBus bus(makeTempDir("bus"));
    // Zero, one and a negative number are all refused, which makes 2 the lowest id that passes, as
    // the last check of this test shows.
    for (std::int32_t pid : {0, 1, -4}) {
        auto result = bus.execute(K::killInspectPID, TanuSuiteApp::tanuPulse, TanuSuiteApp::tanuKill, pid);
        EXPECT_EQ(result,
                  (TanuSuiteCommandResult{false, 2, "", "Invalid target PID.", TanuSuiteCommandTransport::unavailable(),
                                          "Invalid target process ID."}));
        EXPECT_FALSE(bus.send(K::killInspectPID, TanuSuiteApp::tanuPulse, TanuSuiteApp::tanuKill, pid));
    }
    // The refusal has to happen before the envelope is written, or a target started later could
    // still find the command.
    EXPECT_EQ(fileCount(bus), 0u);
    // Process id 2 goes on (here: nothing installed, nothing running).
    EXPECT_EQ(bus.execute(K::killInspectPID, TanuSuiteApp::tanuPulse, TanuSuiteApp::tanuKill, 2).exitCode, 1);
}

TEST(TanuSuiteCommandDispatchTest, RoutesToARunningTarget)
{
    TanuSuiteCommandBus bus(makeTempDir("bus"));
    std::atomic<int> activations = 0;
    // Owning this bus name makes RodaZAZ look like a running application, and the callback counts
    // requests to come forward. The owner has to live until the end of the test, since every later
    // route depends on it.
    auto owner = SessionBus::ownName("com.tanuforge.rodazaz", [&] { ++activations; });
    ASSERT_TRUE(owner);
    std::atomic<int> notified = 0;
    auto observer =
        SessionBus::observe(TanuSuiteCommandBus::notificationName(TanuSuiteApp::rodaZAZ), [&] { ++notified; });

    // A windowless kind with a tool runs the tool, even though the target runs.
    auto tools = makeTempDir("tools");
    // The shell leaves the single quotes around $1, so the script puts its first argument into the
    // JSON. Called with offload it prints a summary of "ok offload", which shows both the argument
    // passed and that the result's summary is read from the tool's output.
    writeScript(tools / "rodazaz-cli", "echo '{\"summary\":\"ok '\"$1\"'\"}'");
    // After the target come the process id, name and payload, then two flags: the first allows
    // starting the target, the second asks to bring it forward. The last argument lists the
    // folders to search for tools.
    auto viaTool = bus.execute(K::ramSmartOffload, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ, std::nullopt,
                               std::nullopt, std::nullopt, false, false, {tools});
    EXPECT_EQ(viaTool.transport, TanuSuiteCommandTransport::cli("rodazaz-cli"));
    EXPECT_EQ(viaTool.summary, "ok offload");
    EXPECT_EQ(fileCount(bus), 0u);

    // Without a tool: the mailbox and a notification.
    auto silent = bus.execute(K::ramThawAll, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ);
    // Windowless kinds are reported as sent silently, while the overlay kind below gets the
    // "Dispatched" wording although its transport is the same.
    EXPECT_EQ(silent, (TanuSuiteCommandResult{true, 0, "", "", TanuSuiteCommandTransport::liveDaemonSilentIPC(),
                                              "Sent ramThawAll silently to running RodaZAZ."}));
    EXPECT_EQ(fileCount(bus), 1u);
    EXPECT_TRUE(eventually([&] { return notified == 1; }));

    // An overlay kind never brings the target forward; an open-view kind does when asked.
    auto overlay = bus.execute(K::ramToggleHUD, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ, std::nullopt,
                               std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(overlay.summary, "Dispatched ramToggleHUD to RodaZAZ.");
    EXPECT_EQ(overlay.transport, TanuSuiteCommandTransport::liveDaemonSilentIPC());
    // A missing activation cannot be polled for, so a fixed wait gives a wrong one time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(activations, 0);
    auto open = bus.execute(K::ramOpenDiskLab, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ, std::nullopt,
                            std::nullopt, std::nullopt, false, true);
    EXPECT_TRUE(open.succeeded);
    EXPECT_TRUE(eventually([&] { return activations == 1; }));
    // The silent, overlay and open-view commands left one file each; the one run by the tool left
    // none.
    EXPECT_EQ(fileCount(bus), 3u);
    EXPECT_TRUE(eventually([&] { return notified == 3; }));
    EXPECT_TRUE(bus.send(K::ramOpenPools, TanuSuiteApp::tanuKill, TanuSuiteApp::rodaZAZ));
    EXPECT_EQ(fileCount(bus), 4u);
}

TEST(TanuSuiteCommandDispatchTest, WindowlessKindsWithoutAToolReachOnlyARunningTarget)
{
    TanuSuiteCommandBus bus(makeTempDir("bus"));
    DesktopSandbox desktop;
    // The application is installed and the call below allows starting it, yet the command is
    // refused: a windowless kind does not start its target.
    desktop.install(desktop.user, TanuSuiteApp(TanuSuiteApp::tanuMusic).bundleIdentifier(), "/bin/true");
    auto absent = bus.execute(K::musicTogglePlayPause, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic, std::nullopt,
                              std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(absent,
              (TanuSuiteCommandResult{false, 127, "", "TanuMusic CLI is unavailable and TanuMusic is not running.",
                                      TanuSuiteCommandTransport::unavailable(),
                                      "TanuMusic CLI not found and app is not running in background."}));
    EXPECT_FALSE(bus.send(K::musicTogglePlayPause, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic));
    EXPECT_EQ(fileCount(bus), 0u);

    // A process of this name is enough to count as running, without a bus name. It must stay alive
    // to the end, because the blocked mailbox case also expects the route to a running target.
    NamedProcess player("TanuMusic");
    auto sent = bus.execute(K::musicTogglePlayPause, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic);
    EXPECT_EQ(sent.transport, TanuSuiteCommandTransport::liveDaemonSilentIPC());
    EXPECT_TRUE(bus.send(K::musicNextTrack, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic));
    EXPECT_EQ(fileCount(bus), 2u);

    // A mailbox that cannot be written is reported.
    auto blocked = makeTempDir("blocked");
    // A regular file in the folder's place makes the enqueue fail whatever rights the test runs
    // with, which permission bits would not do for root.
    std::ofstream(blocked / "Commands") << "a file where the folder should be";
    auto failed =
        TanuSuiteCommandBus(blocked).execute(K::musicNextTrack, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuMusic);
    EXPECT_EQ(failed, (TanuSuiteCommandResult{false, 1, "", "Failed to enqueue silent IPC command.",
                                              TanuSuiteCommandTransport::liveDaemonSilentIPC(),
                                              "Failed to send command to TanuMusic."}));
}

TEST(TanuSuiteCommandDispatchTest, WindowKindsStartAnInstalledTargetOnlyWhenAllowed)
{
    TanuSuiteCommandBus bus(makeTempDir("bus"));
    TanuSuiteApp git = TanuSuiteApp::tanuGit;
    // Shared by two situations that must look the same to the caller: the target is not installed,
    // or it is installed but may not be started.
    auto unavailable = TanuSuiteCommandResult{false,
                                              1,
                                              "",
                                              "TanuGit is not installed or unavailable.",
                                              TanuSuiteCommandTransport::unavailable(),
                                              "TanuGit is not installed."};
    EXPECT_EQ(bus.execute(K::gitOpenChanges, TanuSuiteApp::tanuKill, git), unavailable);
    EXPECT_FALSE(bus.send(K::gitOpenChanges, TanuSuiteApp::tanuKill, git));

    // Created only after the first two calls, so that those see no installed TanuGit.
    DesktopSandbox desktop;
    auto marker = makeTempDir("started") / "git";
    // Starting the entry appends a line to the marker file, which makes the launch visible from
    // outside the new process.
    desktop.install(desktop.user, git.bundleIdentifier(), "/bin/sh -c \"echo x >> " + marker.string() + "\"");
    EXPECT_EQ(
        bus.execute(K::gitOpenChanges, TanuSuiteApp::tanuKill, git, std::nullopt, std::nullopt, std::nullopt, false),
        unavailable);
    EXPECT_EQ(fileCount(bus), 0u);
    // Starting is allowed when the flag is left out. The command is stored in the mailbox as well,
    // since the new process is not handed it directly.
    auto started = bus.execute(K::gitOpenChanges, TanuSuiteApp::tanuKill, git);
    EXPECT_EQ(started, (TanuSuiteCommandResult{true, 0, "", "", TanuSuiteCommandTransport::guiLaunch(),
                                               "Dispatched gitOpenChanges to TanuGit."}));
    EXPECT_EQ(fileCount(bus), 1u);
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
    // The started target finds its command with the start-up check.
    EXPECT_TRUE(bus.consumePendingCommand(git, std::chrono::system_clock::now(), 25));
}

TEST(TanuSuiteCommandDispatchTest, SendRunsAToolWithoutWaitingForIt)
{
    TanuSuiteCommandBus bus(makeTempDir("bus"));
    auto marker = makeTempDir("marker") / "ran";
    // Send is given no tool folders here, so the script goes into a place that is searched by
    // default.
    writeScript(fs::path(std::getenv("HOME")) / ".local/bin/tanuvault-cli",
                "sleep 0.5; echo \"$@\" > " + marker.string());
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(bus.send(K::vaultLockAll, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuVault));
    // The script sleeps 500 ms, so a send that waited for it could not return within 400 ms. The
    // missing marker below confirms that the tool was still busy.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_FALSE(fs::exists(marker));
    // The shell creates the file before echo writes to it, so existence alone could be seen too
    // early; the size check waits for the content.
    EXPECT_TRUE(eventually([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
    EXPECT_EQ(fileCount(bus), 0u);
}
