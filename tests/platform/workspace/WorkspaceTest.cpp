/*
 * Checks how Workspace shows a file to the user: it asks a file manager first and, if none
 * answers, opens the containing folder with xdg-open. Most of this runs on a launcher that only
 * records its calls, so no program starts. The last test uses the real launcher with a script in
 * place of xdg-open and a bus address where nothing listens.
 */
#include "platform/workspace/Workspace.h"

#include "support/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using tanu::platform::Workspace;
using namespace tanu::test;

namespace {
// What the recording launcher was asked to do, one entry per call, so a test can also tell that a
// step was not taken.
struct Calls {
    std::vector<std::vector<std::string>> showItems;
    std::vector<std::vector<std::string>> spawned;
};

// Both callbacks hold calls by reference, so it must outlive the returned Workspace.
// fileManagerAnswers decides whether the first step succeeds or the fallback is needed.
Workspace recordingWorkspace(Calls& calls, bool fileManagerAnswers)
{
    return Workspace(Workspace::Launcher{[&calls, fileManagerAnswers](const std::vector<std::string>& uris) {
                                             calls.showItems.push_back(uris);
                                             return fileManagerAnswers;
                                         },
                                         [&calls](const std::vector<std::string>& argv) {
                                             calls.spawned.push_back(argv);
                                             return true;
                                         }});
}
} // namespace

TEST(WorkspaceTest, RevealAsksTheFileManagerThenFallsBackToTheFolder)
{
    auto dir = makeTempDir("reveal dir");
    auto file = dir / "my app.log";
    const std::string folderUri = Workspace::fileUri(dir);
    EXPECT_EQ(folderUri.rfind("file:///", 0), 0u);
    EXPECT_NE(folderUri.find("reveal%20dir"), std::string::npos);

    Calls answered;
    EXPECT_TRUE(recordingWorkspace(answered, true).revealFile(file));
    ASSERT_EQ(answered.showItems.size(), 1u);
    EXPECT_EQ(answered.showItems[0], std::vector<std::string>{folderUri + "/my%20app.log"});
    EXPECT_TRUE(answered.spawned.empty());

    Calls unanswered;
    EXPECT_TRUE(recordingWorkspace(unanswered, false).revealFile(file));
    ASSERT_EQ(unanswered.spawned.size(), 1u);
    // The fallback passes the folder, not the file, which xdg-open would open in its own program.
    EXPECT_EQ(unanswered.spawned[0], (std::vector<std::string>{"xdg-open", folderUri}));
}

TEST(WorkspaceTest, FileUrisEncodeReservedAndNonAsciiBytes)
{
    EXPECT_EQ(Workspace::fileUri("/a b/%#?/ç.txt"), "file:///a%20b/%25%23%3F/%C3%A7.txt");
    // "." and ".." are resolved before encoding: "y/.." cancels out and leaves /x/z.
    EXPECT_EQ(Workspace::fileUri("/x/./y/../z"), "file:///x/z");
}

TEST(WorkspaceTest, SystemLauncherFallsBackToXdgOpenWithoutAFileManager)
{
    // No file manager on an unreachable bus; a stand-in xdg-open records its arguments.
    auto dir = makeTempDir("fake-desktop");
    auto record = dir / "xdg-open.args";
    auto fake = dir / "xdg-open";
    {
        std::ofstream script(fake);
        // The script writes to a ".tmp" name and then renames it, so once the record exists it is
        // complete and the loop below cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << shellQuote(record.string() + ".tmp") << " && mv "
               << shellQuote(record.string() + ".tmp") << ' ' << shellQuote(record.string()) << "\n";
    }
    ::chmod(fake.c_str(), 0755);
    // The script's folder goes in front so that its xdg-open is found first; the old PATH stays,
    // because the script needs mv.
    setenv("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);

    auto target = makeTempDir("logs") / "app.log";
    EXPECT_TRUE(Workspace().revealFile(target));
    // The launched script may still be running when revealFile returns, so this waits up to 100 *
    // 50 ms = 5 s for its record.
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(record));
    auto bytes = readFileBytes(record);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Workspace::fileUri(target.parent_path()) + "\n");

    // Text starting with a dash would reach xdg-open as an option, not as an address, so it has to
    // be refused.
    EXPECT_FALSE(Workspace().openUrl("--help"));
}
