#include "kit/System/SuiteTestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::test;

namespace {
std::string tool(const std::string& arguments)
{
    return shellQuote(TANU_SUITE_TOOL) + " " + arguments;
}
} // namespace

// Two programs meet over the mailbox and the session bus: one listens, the
// other sends, as sibling applications do.
TEST(TanuSuiteToolTest, AListenerProcessReceivesWhatAnotherProcessSends)
{
    auto base = makeTempDir("bus");
    const std::string where = " --base " + shellQuote(base.string());
    // Written before the listener runs: picked up by its start-up check.
    ASSERT_EQ(runCommand(tool("enqueue taskOpenToday --name early" + where)).exitCode, 0);
    auto early = runCommand(tool("listen TanuTask --count 1 --timeout 5" + where));
    EXPECT_EQ(early.exitCode, 0) << early.err;
    EXPECT_NE(early.out.find("\"targetName\":\"early\""), std::string::npos) << early.out;

    // Sent while it listens: delivered through the notification.
    auto out = base / "listener.out";
    const std::string listen =
        tool("listen TanuTask --count 1 --timeout 10" + where) + " > " + shellQuote(out.string()) + " 2>&1 &";
    const std::string send =
        "sleep 1; " + tool("enqueue taskQuickAdd --payload 'Milch kaufen'" + where) + " > /dev/null";
    auto result = runCommand(listen + " " + send + "; wait");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream log(out);
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("\"payload\":\"Milch kaufen\""), std::string::npos) << text;
}

// A sender without a runtime folder (a service, an ssh login) reaches a
// listener that has one: both use the default mailbox.
TEST(TanuSuiteToolTest, ASenderWithoutARuntimeFolderReachesTheListener)
{
    auto runtime = makeTempDir("runtime");
    auto out = runtime / "listener.out";
    const std::string listen = "XDG_RUNTIME_DIR=" + shellQuote(runtime.string()) + " " +
                               tool("listen TanuTask --count 1 --timeout 10") + " > " + shellQuote(out.string()) +
                               " 2>&1 &";
    const std::string send =
        "sleep 1; env -u XDG_RUNTIME_DIR " + tool("enqueue taskQuickAdd --payload from-a-service") + " > /dev/null";
    auto result = runCommand(listen + " " + send + "; wait $!");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream log(out);
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("\"payload\":\"from-a-service\""), std::string::npos) << text;
}

TEST(TanuSuiteToolTest, ExecuteReportsTheToolsResult)
{
    auto tools = makeTempDir("tools");
    writeScript(tools / "tanudns-cli", "echo '{\"message\":\"flushed\"}'; exit 0");
    auto result = runCommand(tool("execute dnsFlushCache --cli-dir " + shellQuote(tools.string())));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"summary\":\"flushed\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"binaryName\":\"tanudns-cli\""), std::string::npos) << result.out;
}
