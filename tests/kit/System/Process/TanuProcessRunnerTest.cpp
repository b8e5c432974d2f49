/*
 * Runs real /bin/sh scripts through a process runner and checks what it captures, how it ends a
 * child and which errors it raises. The shell helper fixes short limits, so tests that use it vary
 * only script, capture mode, token and callback. Cancellation goes through a token that a second
 * thread triggers during the blocking call, and upper time bounds turn a long wait into a failure.
 * The last test checks a lookup of executables instead, changing the process's own folder and
 * PATH.
 */
#include "kit/System/Process/TanuProcessRunner.h"
#include "kit/Localization/TanuText.h"
#include "kit/System/Process/TanuBinaryLocator.h"
#include "kit/System/Process/TanuProcessCancellation.h"
#include "kit/System/Process/TanuProcessError.h"
#include "platform/bundle/Bundle.h"

#include "kit/System/SuiteTestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace tanu::kit;
using namespace tanu::test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
const fs::path sh = "/bin/sh";
// Stubborn children and held pipes have to be waited out, so limits of 300 ms keep those cases
// well inside the 3-second bounds below.
tanu::platform::ChildProcessLimits quick{std::chrono::milliseconds(300), std::chrono::milliseconds(300)};

TanuProcessResult shell(const std::string& script, bool full = false, TanuProcessCancellation* token = nullptr,
                        const std::function<void(const std::string&)>& onOutput = nullptr)
{
    return TanuProcessRunner::run(sh, {"-c", script}, std::nullopt, std::nullopt, full, token, onOutput, quick);
}
} // namespace

TEST(TanuProcessRunnerTest, KeepsTheLastBytesOfEachStreamUnlessFullCaptureIsAsked)
{
    const std::string script = "head -c 100000 /dev/zero | tr '\\0' a; printf end; head -c 40000 /dev/zero >&2; exit 3";
    auto tail = shell(script);
    EXPECT_EQ(tail.exitCode, 3);
    ASSERT_EQ(tail.stdoutBytes.size(), 32768u);
    // stdout is 100000 + 3 bytes and keeps its last 32768, so the three of "end" start at 32768 -
    // 3 = 32765.
    EXPECT_EQ(tail.stdoutBytes.substr(32765), "end");
    EXPECT_EQ(tail.stderrBytes.size(), 32768u);
    auto full = shell(script, true);
    EXPECT_EQ(full.stdoutBytes.size(), 100003u);
    // Full capture applies to stdout alone; stderr keeps just its tail in both modes.
    EXPECT_EQ(full.stderrBytes.size(), 32768u);
    // Full capture has a ceiling too: the first 16 MiB.
    auto huge = shell("head -c 17825792 /dev/zero", true);
    // The script writes 17 MiB. Exit code 0 shows that output past the ceiling is still drained,
    // since a closed pipe would have stopped head with SIGPIPE.
    EXPECT_EQ(huge.exitCode, 0);
    EXPECT_EQ(huge.stdoutBytes.size(), TanuProcessRunner::fullCaptureLimit);
}

TEST(TanuProcessRunnerTest, StandardInputEnvironmentAndWorkingFolder)
{
    setenv("TANU_RUNNER_INHERITED", "parent", 1);
    setenv("TANU_RUNNER_REPLACED", "parent", 1);
    auto folder = makeTempDir("work dir");
    auto result = TanuProcessRunner::run(
        sh, {"-c", "cat; echo \"[$TANU_RUNNER_INHERITED $TANU_RUNNER_REPLACED $TANU_RUNNER_NEW]\"; pwd"}, folder,
        std::map<std::string, std::string>{{"TANU_RUNNER_REPLACED", "given"}, {"TANU_RUNNER_NEW", "new"}});
    // cat printed nothing and returned, so without input the child sees an immediate end of file.
    // The map is laid over the inherited environment and doesn't replace it.
    EXPECT_EQ(result.stdoutString(), "[parent given new]\n" + folder.string() + "\n");
    // Invalid bytes are repaired in the text views only.
    auto bytes = shell("printf 'a\\377b'");
    // The literal is split because \xff followed directly by b would be read as one longer hex
    // escape.
    EXPECT_EQ(bytes.stdoutBytes, "a\xff"
                                 "b");
    EXPECT_EQ(bytes.stdoutString(), "a\xEF\xBF\xBD"
                                    "b");
}

TEST(TanuProcessRunnerTest, CallbackGetsWholeCharactersFromBothStreams)
{
    std::mutex mutex;
    std::string text;
    // "ç" and "ş" are cut in the middle of their bytes between two writes.
    auto result = shell("printf 'a\\303'; sleep 0.1; printf '\\247b\\305'; sleep 0.1; printf '\\237' >&1; printf "
                        "'err\\n' >&2",
                        false, nullptr, [&](const std::string& chunk) {
                            std::lock_guard lock(mutex);
                            text += chunk;
                        });
    EXPECT_EQ(result.stdoutString(), "açbş");
    // The cut characters are \303\247 and \305\237 in octal. The first byte has to be held back
    // until its partner arrives; otherwise replacement characters would stand in text.
    EXPECT_NE(text.find("açbş"), std::string::npos) << text;
    EXPECT_NE(text.find("err\n"), std::string::npos);
}

TEST(TanuProcessRunnerTest, CancellationBeforeAndDuringTheRun)
{
    TanuProcessCancellation before;
    before.cancel();
    auto marker = makeTempDir("cancel") / "ran";
    try {
        shell("touch " + marker.string(), false, &before);
        FAIL() << "no error";
    } catch (const TanuProcessError& error) {
        EXPECT_EQ(error.errorCase(), TanuProcessError::Case::cancelled);
    }
    // The missing marker proves that an already cancelled token prevents the launch itself and
    // doesn't merely change the result.
    EXPECT_FALSE(fs::exists(marker));

    struct Row {
        const char* what;
        std::string script;
    };
    // A plain child, one that ignores SIGTERM (SIGKILL after the grace
    // period), and one whose grandchild holds the pipes.
    for (const Row& row : {Row{"plain", "sleep 30"}, Row{"ignores TERM", "trap '' TERM; while :; do sleep 0.05; done"},
                           Row{"grandchild", "sleep 30 & wait"}}) {
        TanuProcessCancellation token;
        auto start = Clock::now();
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            token.cancel();
        });
        EXPECT_THROW(shell(row.script, false, &token), TanuProcessError) << row.what;
        canceller.join();
        // Left alone the sleeps last 30 seconds and the loop has no end, so staying below 3 shows
        // that the stop worked.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << row.what;
    }
}

TEST(TanuProcessRunnerTest, AChildThatFinishedByItselfIsNotReportedAsCancelled)
{
    // The stop request arrives, but the child handles it and exits normally.
    TanuProcessCancellation token;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        token.cancel();
    });
    // The sleep is in the background because a shell defers a trap until a foreground command
    // ends, while wait is interrupted at once. The exit 0 in the trap makes this a normal end,
    // which wins over the cancelled token.
    auto result = shell("trap 'echo done; exit 0' TERM; sleep 5 & wait", false, &token);
    canceller.join();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutString(), "done\n");
}

TEST(TanuProcessRunnerTest, ADescendantHoldingThePipesDoesNotHangTheRun)
{
    auto start = Clock::now();
    // The background sleep inherits stdout, so no end of file arrives when the shell exits; the
    // runner has to stop reading by itself.
    auto result = shell("sleep 30 & echo started");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.stdoutString(), "started\n");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(TanuProcessRunnerTest, LaunchFailuresAreThePlatformsError)
{
    auto folder = makeTempDir("launch");
    for (const fs::path& program : {folder / "missing", folder})
        EXPECT_THROW(TanuProcessRunner::run(program, {}), tanu::platform::ProcessLaunchError) << program;
    EXPECT_THROW(TanuProcessRunner::run(sh, {"-c", "true"}, folder / "gone"), tanu::platform::ProcessLaunchError);
}

TEST(TanuProcessRunnerTest, ErrorDescriptions)
{
    // A message that is blank after trimming falls back to the exit code.
    EXPECT_EQ(TanuProcessError::nonZeroExit(2, "  \n").localizedDescription(), "Process exited with code 2.");
    EXPECT_EQ(TanuProcessError::nonZeroExit(2, "broken\n").localizedDescription(), "broken");
    EXPECT_EQ(TanuProcessError::binaryNotFound("qpdf").localizedDescription(),
              "Required executable 'qpdf' was not found.");
    EXPECT_EQ(TanuProcessError::cancelled().localizedDescription(), "Operation cancelled.");
    EXPECT_EQ(tanuText("Operation cancelled.", "İşlem iptal edildi.", TanuLanguage::tr), "İşlem iptal edildi.");
}

TEST(TanuProcessRunnerTest, LocatorSearchOrderSkipsRelativeEntriesAndNonExecutables)
{
    auto root = makeTempDir("locator");
    tanu::platform::Bundle bundle(root / "bundle");
    auto inBundle = writeScript(root / "bundle/Resources/bin/sh", "true");
    EXPECT_EQ(TanuBinaryLocator::locate("sh", &bundle), inBundle);
    EXPECT_EQ(TanuBinaryLocator::locate("sh"), fs::path("/usr/bin/sh"));

    auto one = root / "one", two = root / "two";
    auto inTwo = writeScript(two / "tanu-locator-tool", "true");
    writeScript(one / "tanu-locator-tool", "true");
    ::chmod((one / "tanu-locator-tool").c_str(), 0644);       // present, not executable
    fs::create_directories(root / "three/tanu-locator-tool"); // a folder
    auto inCwd = writeScript(root / "cwd/tanu-locator-tool", "true");
    // From here a relative PATH entry such as . would find the copy in cwd, which must not happen.
    fs::current_path(root / "cwd");
    // The way through PATH: . and the empty entries are skipped, three holds a folder, one a file
    // without execute permission, and two the match.
    setenv("PATH", (".::" + (root / "three").string() + ":" + one.string() + "::" + two.string() + ":cwd").c_str(), 1);
    EXPECT_EQ(TanuBinaryLocator::locate("tanu-locator-tool"), inTwo);
    EXPECT_EQ(TanuBinaryLocator::locate("tanu-locator-tool", nullptr, {root / "cwd"}), inCwd);
    // A name must be a plain file name. From the current folder ../cwd/tanu-locator-tool does lead
    // to an executable, so the refusal has to come from the name's form.
    for (const char* name : {"", ".", "..", "cwd/tanu-locator-tool", "../cwd/tanu-locator-tool"})
        EXPECT_FALSE(TanuBinaryLocator::locate(name)) << name;
    unsetenv("PATH");
    EXPECT_FALSE(TanuBinaryLocator::locate("tanu-locator-tool"));
}
