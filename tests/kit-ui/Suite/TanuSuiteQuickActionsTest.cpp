/*
 * Drives the quick-action strip through its public setters and trigger(), then reads back the
 * chips it lists and the feedback texts it emits. The first test covers which chips appear, as
 * installed applications, counts, host, compact form and language change. The second follows chips
 * that write a command to a mailbox and report at once, and the third those that wait for a result
 * first. Applications are small shell scripts installed into a desktop sandbox, so a launch shows
 * up as a marker file. The strip is told to refresh() after installs before its chip list is read.
 */
#include "kit-ui/Suite/TanuSuiteQuickActionsState.h"
#include "kit/System/SuiteTestSupport.h"
#include "platform/notify/SessionBus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using S = TanuSuiteQuickActionsState;

namespace {

// Flattens the chip maps to their numbers in strip order, so a comparison with a vector checks
// order as well as membership.
std::vector<int> shown(const S& strip)
{
    std::vector<int> chips;
    for (const auto& chip : strip.chips())
        chips.push_back(chip.toMap()["chip"].toInt());
    return chips;
}

// Returns the first chip with this number, or an empty map. A chip that is not listed therefore
// reads as having no title and as not emphasized, so a title check beside an EXPECT_FALSE is what
// proves the chip is there.
QVariantMap chip(const S& strip, int which)
{
    for (const auto& chip : strip.chips())
        if (chip.toMap()["chip"].toInt() == which)
            return chip.toMap();
    return {};
}

// Each test gets its own folder, which holds the start scripts and the markers they leave.
struct Suite {
    tanu::test::DesktopSandbox desktop;
    std::filesystem::path folder = tanu::test::makeTempDir("strip");
    std::filesystem::path marker(const std::string& app) const { return folder / (app + "-opened"); }
    void install(const std::string& app)
    {
        // The start command only touches the marker, so the file exists exactly when something ran
        // the installed entry.
        auto start = tanu::test::writeScript(folder / ("start-" + app), "touch '" + marker(app).string() + "'");
        desktop.install(desktop.user, "com.tanuforge." + app, start.string());
    }
};

} // namespace

TEST(TanuSuiteQuickActionsTest, ChipsFollowReachabilityCountsAndForm)
{
    Suite suite;
    S strip;
    strip.setCurrentApp("TanuKill");
    EXPECT_TRUE(strip.chips().isEmpty()) << "nothing reachable";
    suite.install("tanukill");
    strip.refresh();
    EXPECT_TRUE(strip.chips().isEmpty()) << "only the host itself";

    suite.install("rodazaz");
    suite.install("tanupulse");
    strip.refresh();
    // The thaw chip is not listed yet because no frozen count has been set.
    EXPECT_EQ(shown(strip), (std::vector<int>{S::smartOffload, S::diskLab, S::pulseHUD, S::thermals}));
    // A count above zero inserts the thaw chip in second place and puts the number in its title,
    // without another refresh().
    strip.setFrozenAppCount(3);
    EXPECT_EQ(shown(strip), (std::vector<int>{S::smartOffload, S::thawApps, S::diskLab, S::pulseHUD, S::thermals}));
    EXPECT_EQ(chip(strip, S::thawApps)["title"], "Thaw Apps (3)");

    // The process manager is installed and no longer the host, so its chips join the strip.
    strip.setCurrentApp("TanuDisk");
    EXPECT_EQ(chip(strip, S::killFrozen)["title"], "Kill Frozen");
    EXPECT_FALSE(chip(strip, S::killFrozen)["emphasized"].toBool());
    // Zero behaves like a count that was never set: no emphasis. Only the 2 below adds "(2)" to
    // the title and turns the emphasis on.
    strip.setProblematicCount(0);
    EXPECT_FALSE(chip(strip, S::killFrozen)["emphasized"].toBool());
    strip.setProblematicCount(2);
    EXPECT_EQ(chip(strip, S::killFrozen)["title"], "Kill Frozen (2)");
    EXPECT_TRUE(chip(strip, S::killFrozen)["emphasized"].toBool());
    EXPECT_EQ(shown(strip).size(), 9u);

    // Setting the frozen count to 0 removes the thaw chip, and the compact form cuts the remaining
    // eight to five, still in the same relative order.
    strip.setCompact(true);
    strip.setFrozenAppCount(0);
    EXPECT_EQ(shown(strip),
              (std::vector<int>{S::smartOffload, S::killFrozen, S::targetWindow, S::quickKillHUD, S::pulseHUD}));

    // The language applies to chips already listed; counts and state carry over, as the "(2)"
    // shows.
    strip.setLanguage("tr");
    EXPECT_EQ(chip(strip, S::killFrozen)["title"], "Donmuşları Öldür (2)");
    EXPECT_EQ(chip(strip, S::pulseHUD)["title"], "Pulse HUD");
    EXPECT_EQ(chip(strip, S::targetWindow)["tooltip"],
              "Herhangi bir donmuş pencereyi tıklayıp öldürmek için TanuKill nişangahını aç");
    EXPECT_EQ(strip.headerTitle(), "Suite Hızlı İşlemler");
}

TEST(TanuSuiteQuickActionsTest, DirectChipsWriteTheCommandAndReportEveryOutcome)
{
    Suite suite;
    // The test shares this bus with the strip so that it can peek at what trigger() wrote.
    auto bus = std::make_shared<TanuSuiteCommandBus>(suite.folder / "telemetry");
    S strip;
    strip.setCommandBus(bus);
    strip.setCurrentApp("TanuDisk");
    QSignalSpy feedback(&strip, &S::feedback);
    // A function rather than a value, so each peek is judged against the current time.
    const auto now = [] { return std::chrono::system_clock::now(); };

    // The monitor's tool is found but the monitor is not installed.
    tanu::test::writeScript(std::filesystem::path(getenv("HOME")) / ".local/bin/tanupulse-cli", "exit 0");
    strip.refresh();
    strip.trigger(S::pulseHUD);
    ASSERT_EQ(feedback.count(), 1);
    EXPECT_EQ(feedback.at(0).at(0).toString(), "TanuPulse is not installed");
    EXPECT_FALSE(bus->peekPendingCommand(TanuSuiteApp::tanuPulse, now(), 60)) << "nothing written";

    // Installed but not running: the file is written and the monitor started.
    suite.install("tanupulse");
    // No explicit refresh() follows the install: the outcome depends on what is installed when the
    // chip is triggered.
    strip.setLanguage("en");
    strip.trigger(S::pulseHUD);
    EXPECT_EQ(feedback.at(1).at(0).toString(), "Toggled TanuPulse Floating HUD");
    auto pending = bus->peekPendingCommand(TanuSuiteApp::tanuPulse, now(), 60);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind.rawValue(), "pulseToggleHUD");
    EXPECT_EQ(pending->sourceApp, TanuSuiteApp::tanuDisk);
    // The start script runs in its own process, so its marker may appear only after trigger() has
    // returned.
    EXPECT_TRUE(tanu::test::eventually([&] { return std::filesystem::exists(suite.marker("tanupulse")); }));

    // Running: the file, the notification, no second start.
    suite.install("tanukill");
    // Stands in for the running application under its process name; it has to live until the
    // marker check below.
    tanu::test::NamedProcess running("TanuKill");
    // Atomic, so the count holds whichever thread delivers the notification.
    std::atomic<int> notified = 0;
    auto observer = tanu::platform::SessionBus::observe(TanuSuiteCommandBus::notificationName(TanuSuiteApp::tanuKill),
                                                        [&] { ++notified; });
    strip.refresh();
    strip.setLanguage("tr");
    strip.trigger(S::usage24h);
    EXPECT_EQ(feedback.at(2).at(0).toString(), "TanuKill 24 Saatlik Analiz açılıyor");
    pending = bus->peekPendingCommand(TanuSuiteApp::tanuKill, now(), 60);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind.rawValue(), "killOpenAnalytics24h");
    EXPECT_TRUE(tanu::test::eventually([&] { return notified.load() == 1; }));
    // Checked after the notification has arrived, so the command is known to have gone out without
    // starting the program.
    EXPECT_FALSE(std::filesystem::exists(suite.marker("tanukill")));

    // A mailbox that cannot be written is a failure to send, not a missing application.
    std::ofstream(suite.folder / "blocked") << "x";
    // The path names a regular file, so no mailbox can be created beneath it.
    strip.setCommandBus(std::make_shared<TanuSuiteCommandBus>(suite.folder / "blocked"));
    strip.trigger(S::targetWindow);
    EXPECT_EQ(feedback.at(3).at(0).toString(), "TanuKill uygulamasına komut gönderilemedi");
    strip.setLanguage("en");
    strip.trigger(S::quickKillHUD);
    EXPECT_EQ(feedback.at(4).at(0).toString(), "Could not send the command to TanuKill");
    // Five triggers gave five messages: one for each, whether it succeeded or failed.
    EXPECT_EQ(feedback.count(), 5);
}

TEST(TanuSuiteQuickActionsTest, AwaitedChipsReportTheResult)
{
    Suite suite;
    suite.install("rodazaz");
    suite.install("tanukill");
    // A non-empty summary is shown word for word in either language, as "Busy" is under "tr". With
    // an empty one the text comes from the chip, the success flag and the language: a failed thaw
    // in "en" reads "RodaZAZ CLI is unavailable".
    struct Case {
        int chip;
        bool succeeded;
        std::string summary;
        const char* language;
        QString expected;
    } cases[] = {
        {S::smartOffload, true, "", "en", "Sent Smart RAM Offload to RodaZAZ"},
        {S::smartOffload, true, "", "tr", "RodaZAZ Akıllı RAM Açma tetiklendi"},
        {S::killFrozen, true, "Killed 2", "en", "Killed 2"},
        {S::thawApps, false, "", "en", "RodaZAZ CLI is unavailable"},
        {S::killFrozen, false, "", "tr", "TanuKill CLI bulunamadı"},
        {S::thawApps, false, "Busy", "tr", "Busy"},
    };
    for (const auto& c : cases) {
        S strip;
        strip.setCurrentApp("TanuPulse");
        strip.setFrozenAppCount(1);
        strip.setLanguage(c.language);
        std::string sent;
        // The row is copied but the record of the call is held by reference, so it is read only
        // after the feedback shows that the executor has returned.
        strip.setExecutor([&sent, c](TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to) {
            sent = std::string(kind.rawValue()) + " " + std::string(from.rawValue()) + ">" + std::string(to.rawValue());
            return TanuSuiteCommandResult{c.succeeded, 0, "", "", {}, c.summary};
        });
        QSignalSpy feedback(&strip, &S::feedback);
        strip.trigger(c.chip);
        // wait() counts only signals emitted after it starts, so this also requires that trigger()
        // does not report before returning.
        ASSERT_TRUE(feedback.wait(5000));
        EXPECT_EQ(feedback.at(0).at(0).toString(), c.expected);
        EXPECT_EQ(sent, c.chip == S::killFrozen ? "killAllFrozen TanuPulse>TanuKill"
                        : c.chip == S::thawApps ? "ramThawAll TanuPulse>RodaZAZ"
                                                : "ramSmartOffload TanuPulse>RodaZAZ");
    }

    // Through the real bus, the process manager's tool answers.
    tanu::test::writeScript(std::filesystem::path(getenv("HOME")) / ".local/bin/tanukill-cli",
                            "echo '{\"summary\":\"froze nothing: '\"$1\"'\"}'");
    S strip;
    strip.setCurrentApp("TanuPulse");
    QSignalSpy feedback(&strip, &S::feedback);
    strip.trigger(S::killFrozen);
    ASSERT_TRUE(feedback.wait(10000));
    // The script appends its first argument to the summary, so only the fixed beginning is
    // compared.
    EXPECT_TRUE(feedback.at(0).at(0).toString().startsWith("froze nothing"))
        << feedback.at(0).at(0).toString().toStdString();
}
