/*
 * Checks how suite commands travel between applications as JSON files in a Commands folder. An
 * envelope is encoded to text, enqueue gives it a file, and peek or consume turns the file back
 * into an envelope if it is fresh and meant for the asking application. Peeking leaves the file in
 * place, while consuming removes it even when its content is refused. Peek and consume are handed
 * one fixed instant as the current time, so ages are exact; the listener takes no time from the
 * caller, so its envelopes carry real clock times.
 */
#include "kit/System/Suite/TanuSuiteCLIBridge.h"
#include "kit/System/Suite/TanuSuiteCommandBus.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "platform/notify/SessionBus.h"
#include "platform/time/InternetDateTime.h"

#include "kit/System/SuiteTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace tanu::kit;
using namespace tanu::test;
using tanu::platform::SessionBus;
namespace fs = std::filesystem;
using std::chrono::seconds;

namespace {

// 31 January 2025, 09:30:00 UTC, given to peek and consume in place of the clock. The literal
// timestamps further down are offsets from it, such as 09:29:35 for an age of 25 s.
const auto now =
    std::chrono::sys_days(std::chrono::year(2025) / 1 / 31) + std::chrono::hours(9) + std::chrono::minutes(30);

TanuSuiteCommandEnvelope sample(TanuSuiteApp target = TanuSuiteApp::rodaZAZ,
                                TanuSuiteCommandKind kind = TanuSuiteCommandKind::ramThawAll)
{
    auto envelope = TanuSuiteCommandEnvelope::make(kind, TanuSuiteApp::tanuKill, target);
    // make is given no time, so the stamp is replaced here to keep the age against the fixed
    // instant at zero.
    envelope.timestamp = now;
    return envelope;
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // With the error_code overload a missing folder gives an end iterator instead of an exception,
    // so an empty result means either no files or no folder.
    for (const auto& entry : fs::directory_iterator(folder, error))
        files.push_back(entry.path());
    return files;
}

void writeRaw(const fs::path& folder, const std::string& name, const std::string& text)
{
    // An output stream does not create missing folders, and this helper does not rely on the bus
    // having made this one.
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the bus reads it.
    std::ofstream(folder / name) << text;
}

// Written by hand instead of through encoded(), so decoding is checked against text the encoder
// had no part in. Callers edit it by position: index 0 is the brace, so insert(1, ...) adds
// members in front, and the 36 characters of the id start at index 7. Changing the order or
// spacing of the first member breaks those edits.
std::string envelopeText(const std::string& timestamp, const std::string& kind = "ramThawAll",
                         const std::string& target = "RodaZAZ")
{
    return "{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"timestamp\":\"" + timestamp +
           "\",\"sourceApp\":\"TanuKill\",\"targetApp\":\"" + target + "\",\"kind\":\"" + kind + "\"}";
}

} // namespace

TEST(TanuSuiteCommandBusMailboxTest, EnvelopeCodedFormLeavesOutAbsentFieldsAndReadsBack)
{
    auto bare = sample();
    const std::string text = bare.encoded();
    for (const char* key : {"targetPID", "targetName", "payload"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    EXPECT_NE(text.find("\"timestamp\":\"2025-01-31T09:30:00Z\""), std::string::npos);
    EXPECT_NE(text.find(bare.id.uuidString()), std::string::npos);
    EXPECT_EQ(TanuSuiteCommandEnvelope::decode(text), bare);

    auto full = sample();
    // Decoding does not judge whether a process id is usable, so a negative one must survive the
    // round trip. The quote and the non-ASCII letter exercise the text escaping.
    full.targetPID = -5;
    full.targetName = "Safari / Web";
    full.payload = "ü\"x";
    EXPECT_EQ(TanuSuiteCommandEnvelope::decode(full.encoded()), full);

    // Null optional values count as missing; unknown keys are ignored.
    auto decoded = TanuSuiteCommandEnvelope::decode(
        envelopeText("2025-01-31T09:30:00Z").insert(1, "\"payload\":null,\"extra\":[1],\"targetPID\":2147483647,"));
    EXPECT_FALSE(decoded.payload);
    // The largest signed 32-bit value still fits; the rows of the next test show that one more is
    // refused.
    EXPECT_EQ(decoded.targetPID, 2147483647);
}

TEST(TanuSuiteCommandBusMailboxTest, FilesThatAreNotFreshEnvelopesForTheTargetYieldNothing)
{
    struct Row {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The age limit is inclusive: 25 s passes and 26 s does not, and a stamp too far ahead is
    // refused as well. The offset form names the same instant as the fixed time, so it can only
    // fail for its notation. Likewise 7.0 counts as a whole number while 7.5 does not.
    const std::vector<Row> rows = {
        {"25 s old", envelopeText("2025-01-31T09:29:35Z"), true},
        {"26 s old", envelopeText("2025-01-31T09:29:34Z"), false},
        {"10 s ahead", envelopeText("2025-01-31T09:30:10Z"), true},
        {"26 s ahead", envelopeText("2025-01-31T09:30:26Z"), false},
        {"offset form", envelopeText("2025-01-31T10:30:00+01:00"), false},
        {"fractional seconds", envelopeText("2025-01-31T09:30:00.5Z"), false},
        {"unknown kind", envelopeText("2025-01-31T09:30:00Z", "ramThawall"), false},
        {"other target", envelopeText("2025-01-31T09:30:00Z", "ramThawAll", "TanuKill"), false},
        {"pid beyond 32 bits", envelopeText("2025-01-31T09:30:00Z").insert(1, "\"targetPID\":2147483648,"), false},
        {"whole pid written with a fraction", envelopeText("2025-01-31T09:30:00Z").insert(1, "\"targetPID\":7.0,"),
         true},
        {"pid with a fraction", envelopeText("2025-01-31T09:30:00Z").insert(1, "\"targetPID\":7.5,"), false},
        {"not JSON", "offload", false},
        {"lower-case id", envelopeText("2025-01-31T09:30:00Z").replace(7, 36, "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"),
         true},
    };
    for (const auto& row : rows) {
        // A new folder for each row keeps the file counts below independent of the rows before it.
        auto base = makeTempDir("mailbox");
        TanuSuiteCommandBus bus(base);
        // A sibling's single file and a file of our own naming are both read.
        writeRaw(bus.commandsDirectory(), "rodazaz-cmd.json", row.text);
        // The peek has to come first, because the consume further down takes the file away. One
        // file must remain after it whether or not the row is accepted.
        EXPECT_EQ(bus.peekPendingCommand(TanuSuiteApp::rodaZAZ, now, 25).has_value(), row.accepted) << row.what;
        EXPECT_EQ(filesIn(bus.commandsDirectory()).size(), 1u) << row.what;
        // Refused files are removed too; otherwise a malformed one would be met again on every
        // later check.
        EXPECT_EQ(bus.consumePendingCommand(TanuSuiteApp::rodaZAZ, now, 25).has_value(), row.accepted) << row.what;
        EXPECT_TRUE(filesIn(bus.commandsDirectory()).empty()) << row.what;
    }
    // Dropped envelopes are not dropped silently.
    std::ifstream log(TanuAppLogger::shared("RodaZAZ").currentLogFileURL());
    std::string text((std::istreambuf_iterator<char>(log)), {});
    // The log holds the message with its quotes escaped, so the expected text contains a backslash
    // before each quote.
    EXPECT_NE(text.find("not a command envelope: not a TanuSuiteCommandKind raw value: \\\"ramThawall\\\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("addressed to TanuKill"), std::string::npos);
    EXPECT_NE(text.find("Dropped stale command ramThawAll"), std::string::npos);
}

TEST(TanuSuiteCommandBusMailboxTest, EveryEnvelopeIsAFileOfItsOwnInAPrivateFolder)
{
    auto base = makeTempDir("mailbox");
    TanuSuiteCommandBus bus(base);
    EXPECT_EQ(bus.commandsDirectory(), base / "Commands");
    auto first = sample();
    auto second = sample(TanuSuiteApp::rodaZAZ, TanuSuiteCommandKind::ramSmartOffload);
    auto other = sample(TanuSuiteApp::tanuFocus, TanuSuiteCommandKind::focusStartBreak);
    ASSERT_TRUE(bus.enqueue(first));
    // Both samples carry the same timestamp, so the envelope's own time cannot tell which is
    // older. The pause sets the two enqueues apart in time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(bus.enqueue(second));
    ASSERT_TRUE(bus.enqueue(other));
    auto files = filesIn(bus.commandsDirectory());
    ASSERT_EQ(files.size(), 3u);
    struct stat info {};
    ASSERT_EQ(::stat(bus.commandsDirectory().c_str(), &info), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions: the folder is
    // open to its owner alone, and so are the files checked below.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const auto& file : files) {
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    // Neither command for the same target is lost; the older comes first.
    EXPECT_EQ(bus.peekPendingCommand(TanuSuiteApp::rodaZAZ, now, 25), first);
    EXPECT_EQ(bus.consumePendingCommand(TanuSuiteApp::rodaZAZ, now, 25), first);
    EXPECT_EQ(bus.consumePendingCommand(TanuSuiteApp::rodaZAZ, now, 25), second);
    EXPECT_FALSE(bus.consumePendingCommand(TanuSuiteApp::rodaZAZ, now, 25));
    // The three consumes for RodaZAZ must have left this file alone. That differs from the
    // misaddressed row above, where a file named for RodaZAZ but addressed to TanuKill was
    // dropped.
    EXPECT_EQ(bus.consumePendingCommand(TanuSuiteApp::tanuFocus, now, 25), other);
    EXPECT_TRUE(filesIn(bus.commandsDirectory()).empty());
}

TEST(TanuSuiteCommandBusMailboxTest, DefaultFolderIsTheTelemetryFoldersCommandsWithOrWithoutARuntimeFolder)
{
    // XDG_DATA_HOME has to be set before this test, since a path cannot be built from a null
    // pointer.
    const fs::path expected = fs::path(std::getenv("XDG_DATA_HOME")) / "Tanuforge/SuiteTelemetry/Commands";
    auto runtime = makeTempDir("runtime");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(TanuSuiteCommandBus::defaultCommandsDirectory(), expected);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(TanuSuiteCommandBus::defaultCommandsDirectory(), expected);
    EXPECT_EQ(TanuSuiteCommandBus::notificationName(TanuSuiteApp::rodaZAZ), "com.tanuforge.suite.command.rodazaz");
}

TEST(TanuSuiteCommandBusMailboxTest, ConcurrentConsumersTakeEachCommandOnce)
{
    auto base = makeTempDir("mailbox");
    TanuSuiteCommandBus bus(base);
    const int count = 40;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(bus.enqueue(sample()));
    std::atomic<int> taken = 0;
    std::vector<std::thread> consumers;
    for (int t = 0; t < 4; ++t)
        consumers.emplace_back([&] {
            // Each thread stops at its first empty answer. A command taken twice would push the
            // sum above 40, and one that no thread gets would leave it below.
            while (bus.consumePendingCommand(TanuSuiteApp::rodaZAZ, now, 25))
                ++taken;
        });
    for (auto& consumer : consumers)
        consumer.join();
    EXPECT_EQ(taken, count);
}

TEST(TanuSuiteCommandBusMailboxTest, ListenerReceivesThroughTheSignalAndTheStartUpCheck)
{
    auto base = makeTempDir("mailbox");
    TanuSuiteCommandBus bus(base);
    // The callback may run on another thread than the test, so the list is appended to and counted
    // under this lock.
    std::mutex mutex;
    std::vector<TanuSuiteCommandEnvelope> received;
    auto fresh = [](TanuSuiteCommandKind kind) {
        return TanuSuiteCommandEnvelope::make(kind, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuTask);
    };
    // Waiting before the listener starts: found by the start-up check.
    auto early = fresh(TanuSuiteCommandKind::taskOpenToday);
    ASSERT_TRUE(bus.enqueue(early));
    auto stale = fresh(TanuSuiteCommandKind::taskOpenTask);
    // A minute is well past the allowed age, so this one must be removed without reaching the
    // callback; the count of exactly one below depends on that.
    stale.timestamp -= seconds(60);
    ASSERT_TRUE(bus.enqueue(stale));

    auto listener = bus.startListening(TanuSuiteApp::tanuTask, [&](const TanuSuiteCommandEnvelope& envelope) {
        std::lock_guard lock(mutex);
        received.push_back(envelope);
    });
    auto count = [&] {
        std::lock_guard lock(mutex);
        return received.size();
    };
    ASSERT_TRUE(eventually([&] { return count() == 1; }));
    EXPECT_EQ(received[0], early);

    auto late = fresh(TanuSuiteCommandKind::taskQuickAdd);
    ASSERT_TRUE(bus.enqueue(late));
    // The listener is already past its start-up check, so it is this signal that sends it back to
    // the mailbox.
    ASSERT_TRUE(SessionBus::post(TanuSuiteCommandBus::notificationName(TanuSuiteApp::tanuTask)));
    ASSERT_TRUE(eventually([&] { return count() == 2; }));
    EXPECT_EQ(received[1], late);
    EXPECT_TRUE(filesIn(bus.commandsDirectory()).empty()); // the stale one was dropped

    // Stopped: later commands stay in the mailbox.
    listener.reset();
    ASSERT_TRUE(bus.enqueue(fresh(TanuSuiteCommandKind::taskQuickAdd)));
    SessionBus::post(TanuSuiteCommandBus::notificationName(TanuSuiteApp::tanuTask));
    // That nothing arrives cannot be polled for, so the test waits a fixed time before it looks at
    // the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(filesIn(bus.commandsDirectory()).size(), 1u);
}

TEST(TanuSuiteCommandBusMailboxTest, DataChangedObserversHearTheirApplicationOnly)
{
    std::atomic<int> calls = 0;
    auto observation = TanuSuiteCommandBus::observeDataChanged(TanuSuiteApp::tanuNet, [&] { ++calls; });
    // The foreign application is posted first. If the observer heard it too, the count would reach
    // 2 by the end of the wait below.
    TanuSuiteCLIBridge::postDataChanged(TanuSuiteApp::tanuDNS);
    TanuSuiteCLIBridge::postDataChanged(TanuSuiteApp::tanuNet);
    EXPECT_TRUE(eventually([&] { return calls == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TanuSuiteCLIBridge::dataChangedNotificationName(TanuSuiteApp::tanuNet),
              "com.tanuforge.suite.datachanged.tanunet");
}
