/*
 * Checks the state objects behind a memory pill, an offload progress banner and a gauge card. Each
 * gets a summary or progress record and a language through setters, and its getters derive texts,
 * colours and lists of maps from them. The card also sends commands: offload and thaw go through
 * an executor the tests replace, while the disk lab request is written to a command bus in a
 * temporary folder. Outcomes come back through the feedback signal, for the executor's commands
 * only once the event loop runs.
 */
#include "kit-ui/Memory/TanuMemoryValues.h"
#include "kit-ui/Memory/TanuOffloadProgressBannerState.h"
#include "kit-ui/Memory/TanuVirtualMemoryGaugeCardState.h"
#include "kit-ui/Memory/TanuVirtualMemoryPillState.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/System/SuiteTestSupport.h"

#include <QColor>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

using namespace tanu::kit;
using namespace tanu::kit::ui;

namespace {

// The expected colour goes through QColor too, so the tests compare two QColor values, rounded
// alike, and not raw floating-point components.
QColor rgb(const TanuColor& color)
{
    return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(color.a));
}

// Sizes follow from the counts: 2 GB for each pool, 1 GB for each RAM disk, and a swap total of
// four times the used bytes. A count of 0 thus also leaves its bytes at 0.
TanuVirtualMemorySummary summary(std::string pressure, std::int64_t pools, std::int64_t ramDisks, std::int64_t swapUsed)
{
    TanuVirtualMemorySummary s;
    s.pressureLevel = std::move(pressure);
    s.activeDiskPoolCount = pools;
    s.diskPoolVirtualBytes = pools * 2'000'000'000;
    s.mountedRAMDiskCount = ramDisks;
    s.ramDiskTotalBytes = ramDisks * 1'000'000'000;
    s.swapUsedBytes = swapUsed;
    s.swapTotalBytes = swapUsed * 4;
    return s;
}

QVariantMap at(const QVariantList& list, int i)
{
    return list.at(i).toMap();
}

} // namespace

TEST(TanuVirtualMemoryPillTest, TintSymbolAndTitle)
{
    // Critical pressure decides the tint even with an active pool; a RAM disk comes before a mere
    // warning. The level is compared exactly, so "Critical" with a capital gets the normal cyan.
    // The symbol ignores the pressure and depends on whether there is a pool or a RAM disk; swap
    // in use does not change it.
    struct Case {
        TanuVirtualMemorySummary summary;
        TanuColor tint;
        const char* symbol;
    } cases[] = {
        {summary("critical", 1, 0, 0), TanuGlassTokens::danger, "externaldrive.badge.timemachine"},
        {summary("warning", 0, 1, 0), TanuGlassTokens::accentViolet, "externaldrive.badge.timemachine"},
        {summary("warning", 0, 0, 0), TanuGlassTokens::warning, "memorychip"},
        {summary("Critical", 0, 0, 0), TanuGlassTokens::accentCyan, "memorychip"},
        {summary("", 0, 0, 500'000'000), TanuGlassTokens::accentCyan, "memorychip"},
    };
    TanuVirtualMemoryPillState pill;
    for (const auto& c : cases) {
        pill.setSummary(c.summary);
        EXPECT_EQ(pill.tint(), rgb(c.tint)) << c.summary.pressureLevel;
        EXPECT_EQ(pill.symbol().toStdString(), c.symbol) << c.summary.pressureLevel;
    }

    // With nothing in the summary there is no badge text, and "ON" takes its place.
    EXPECT_EQ(TanuVirtualMemoryPillState::title({}, TanuLanguage::en), "VM ON");
    EXPECT_EQ(TanuVirtualMemoryPillState::title({}, TanuLanguage::tr), "Sanal Bellek ON");
    const auto swapOnly = summary("normal", 0, 0, 512'000'000);
    EXPECT_EQ(TanuVirtualMemoryPillState::title(swapOnly, TanuLanguage::en), "VM: " + swapOnly.compactBadgeText());
    // Units are decimal: 512'000'000 bytes read as 512.0 MB.
    EXPECT_EQ(TanuVirtualMemoryPillState::title(swapOnly, TanuLanguage::en), "VM: Swap 512.0 MB");

    pill.setSummary({});
    pill.setLanguage("tr");
    EXPECT_EQ(pill.tooltip(), QStringLiteral("Sanal Bellek aktif — RodaZAZ ile yönetmek için tıklayın"));
    pill.setLanguage("en");
    EXPECT_EQ(pill.tooltip(), QStringLiteral("Virtual Memory active — click to open RodaZAZ")) << "even when idle";
}

TEST(TanuOffloadProgressBannerTest, DecodedFractionsAreClampedForPercentAndFill)
{
    // The percentage is rounded to the nearest whole number, halves upwards: 0.375 gives 37.5 and
    // so 38%, and 0.005 gives 1%. The fill stays unrounded; 1.7 and -0.25 are brought to 1 and 0
    // for both.
    struct Case {
        double fraction;
        const char* percent;
        double fill;
    } cases[] = {{0.375, "38%", 0.375}, {0.005, "1%", 0.005}, {1.7, "100%", 1.0}, {-0.25, "0%", 0.0}, {0, "0%", 0}};
    TanuOffloadProgressBannerState banner;
    for (const auto& c : cases) {
        // Read as the live file is: the record keeps the file's fraction.
        auto decoded = TanuMemoryValues::progressFromMap({{"isRunning", true}, {"fractionCompleted", c.fraction}});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->fractionCompleted, c.fraction);
        banner.setProgress(*decoded);
        EXPECT_EQ(banner.percentText().toStdString(), c.percent) << c.fraction;
        EXPECT_EQ(banner.fillFraction(), c.fill) << c.fraction;
    }
    // NaN has no order relative to other numbers, so comparing it with 0 and 1 does not bring it
    // into range; percent() has to answer 0 by itself.
    EXPECT_EQ(TanuOffloadProgressBannerState::percent(std::nan("")), 0);
    // One value of the wrong type rejects the whole record instead of falling back to a default
    // for that field.
    EXPECT_FALSE(TanuMemoryValues::progressFromMap({{"stepIndex", "two"}})) << "a value of the wrong type";
}

TEST(TanuOffloadProgressBannerTest, StatesBadgesAndPills)
{
    TanuOffloadProgressBannerState banner;
    // Step 2 of 4 gives all three kinds of pill: one finished, one current, two still ahead. The
    // target does not fit into an int, so the literal is marked LL and reaches QVariant as a
    // qlonglong.
    banner.setProgressMap({{"isRunning", true},
                           {"stepIndex", 2},
                           {"totalSteps", 4},
                           {"fractionCompleted", 0.375},
                           {"phaseTitleEN", "Freezing"},
                           {"phaseTitleTR", "Donduruluyor"},
                           {"allocatedBytes", 1'200'000'000},
                           {"targetBytes", 3'000'000'000LL},
                           {"livePressure", "warning"}});
    banner.setLanguage("en");
    EXPECT_EQ(banner.badgeText(), "STEP 2/4");
    EXPECT_EQ(banner.phaseTitle(), "Freezing");
    EXPECT_EQ(banner.bytesText(), "1.20 GB / 3.00 GB");
    EXPECT_EQ(banner.accent(), rgb(TanuGlassTokens::warning));
    EXPECT_EQ(banner.detail(), "") << "an empty detail hides the line";
    // The list counts from 0 and the steps from 1, so pill 1 is step 2. The finished pill takes
    // the success colour, and the current one the accent, which is the warning colour here.
    auto pills = banner.pills();
    ASSERT_EQ(pills.size(), 4);
    EXPECT_EQ(at(pills, 0)["symbol"], "checkmark.circle.fill");
    EXPECT_EQ(at(pills, 0)["tint"].value<QColor>(), rgb(TanuGlassTokens::success));
    EXPECT_EQ(at(pills, 0)["opacity"].toDouble(), 0.14);
    EXPECT_EQ(at(pills, 1)["symbol"], "bolt.circle.fill");
    EXPECT_EQ(at(pills, 1)["tint"].value<QColor>(), rgb(TanuGlassTokens::warning));
    EXPECT_EQ(at(pills, 1)["opacity"].toDouble(), 0.22);
    EXPECT_TRUE(at(pills, 1)["emphasized"].toBool());
    for (int i : {2, 3}) {
        EXPECT_EQ(at(pills, i)["symbol"], "circle");
        EXPECT_EQ(at(pills, i)["opacity"].toDouble(), 0.06);
        EXPECT_FALSE(at(pills, i)["emphasized"].toBool());
    }
    banner.setLanguage("tr");
    EXPECT_EQ(banner.badgeText(), "ADIM 2/4");
    EXPECT_EQ(banner.phaseTitle(), "Donduruluyor");
    EXPECT_EQ(at(banner.pills(), 3)["title"], "4. İade & Sonuç");

    // Completed yet still running at its last step: done and current at once.
    banner.setProgressMap({{"isRunning", true},
                           {"isCompletedSummary", true},
                           {"stepIndex", 4},
                           {"totalSteps", 4},
                           {"targetBytes", 5},
                           {"livePressure", "warning"}});
    // The completed flag outranks the rest: the badge no longer shows "ADIM 4/4", and the accent
    // is the success colour in spite of the warning pressure.
    EXPECT_EQ(banner.badgeText(), "TAMAMLANDI");
    EXPECT_EQ(banner.accent(), rgb(TanuGlassTokens::success));
    // The symbol comes from being done and the stronger opacity from being current, so a finished
    // last step has both.
    EXPECT_EQ(at(banner.pills(), 3)["symbol"], "checkmark.circle.fill");
    EXPECT_EQ(at(banner.pills(), 3)["opacity"].toDouble(), 0.22);

    // A known target while stopped shows no figures; step 0 marks no pill.
    banner.setProgressMap({{"isRunning", false}, {"targetBytes", 5}, {"stepIndex", 0}, {"livePressure", "critical"}});
    EXPECT_EQ(banner.bytesText(), "");
    EXPECT_EQ(banner.accent(), rgb(TanuGlassTokens::danger));
    // A new map replaces the whole record. The critical pressure of the one before is gone, and
    // the accent falls back to violet.
    banner.setProgressMap({{"isRunning", true}, {"stepIndex", 0}, {"targetBytes", 0}});
    EXPECT_EQ(banner.bytesText(), "") << "no target, no figures";
    EXPECT_EQ(banner.accent(), rgb(TanuGlassTokens::accentViolet));
    for (const auto& pill : banner.pills())
        EXPECT_EQ(pill.toMap()["symbol"], "circle");
}

TEST(TanuVirtualMemoryGaugeCardTest, IdleSwapOnlyAndCriticalSummaries)
{
    TanuVirtualMemoryGaugeCardState card;
    card.setLanguage("en");
    TanuVirtualMemorySummary idle;
    card.setSummary(idle);
    EXPECT_FALSE(card.vmActive());
    EXPECT_EQ(card.stateBadge(), "STANDBY");
    EXPECT_EQ(card.statusColor(), rgb(TanuGlassTokens::success));
    EXPECT_EQ(card.effectiveBadge(), "");
    // bars() and tiles() return lists made from the current summary and language, so they have to
    // be fetched again after each change. Bar 0 is physical memory. The tiles are swap, disk pool,
    // sparse disk and, last, either the RAM disks or the count of frozen applications.
    auto bars = card.bars();
    // A total of 0 must not be divided by; share and percentage are then 0.
    EXPECT_EQ(at(bars, 0)["value"], "0 B / 0 B (0%)") << "no physical total";
    EXPECT_EQ(at(bars, 0)["fraction"].toDouble(), 0);
    EXPECT_EQ(at(bars, 1)["value"], "0 B (Standby)");
    auto tiles = card.tiles();
    EXPECT_EQ(at(tiles, 0)["label"], "Linux Swap");
    EXPECT_EQ(at(tiles, 0)["detail"], "") << "no swap at all";
    EXPECT_EQ(at(tiles, 1)["value"], "Off");
    EXPECT_EQ(at(tiles, 1)["tint"].value<QColor>(), rgb(TanuGlassTokens::textMuted));
    EXPECT_EQ(at(tiles, 2)["label"], "Virtual Sparse Disk");
    EXPECT_EQ(at(tiles, 2)["value"], "Off");
    EXPECT_EQ(at(tiles, 3)["value"], "0 frozen");
    EXPECT_EQ(at(tiles, 3)["tint"].value<QColor>(), rgb(TanuGlassTokens::textMuted));

    TanuVirtualMemorySummary swap;
    // The text keeps both figures as they are, "5 B / 3 B", while the percentage and the bar stop
    // at 100%.
    swap.physicalTotalBytes = 3;
    swap.physicalUsedBytes = 5; // more used than there is: capped
    swap.swapTotalBytes = 3'000'000'000;
    swap.swapUsedBytes = 1'000'000'000;
    swap.swapFileCount = 2;
    swap.swapEncrypted = true;
    swap.frozenAppCount = 3;
    card.setSummary(swap);
    // Swap in use is enough to make the card active, without a pool or a RAM disk.
    EXPECT_EQ(card.stateBadge(), "ACTIVE");
    EXPECT_EQ(card.statusColor(), rgb(TanuGlassTokens::accentCyan));
    EXPECT_EQ(at(card.bars(), 0)["value"], "5 B / 3 B (100%)");
    EXPECT_EQ(at(card.bars(), 0)["fraction"].toDouble(), 1.0);
    tiles = card.tiles();
    EXPECT_EQ(at(tiles, 0)["label"], "Linux Swap (2)");
    EXPECT_EQ(at(tiles, 0)["value"], "1.00 GB / 3.00 GB");
    // 1 GB of 3 GB is 33%, and swapEncrypted adds the second part of the text.
    EXPECT_EQ(at(tiles, 0)["detail"], "33% • dm-crypt");
    EXPECT_EQ(at(tiles, 0)["tint"].value<QColor>(), rgb(TanuGlassTokens::accentCyan));
    EXPECT_EQ(at(tiles, 3)["value"], "3 frozen");
    EXPECT_EQ(at(tiles, 3)["tint"].value<QColor>(), rgb(TanuGlassTokens::warning));
    EXPECT_TRUE(card.showsThaw());
    EXPECT_EQ(card.thawTitle(), "Thaw (3)");

    TanuVirtualMemorySummary critical;
    critical.pressureLevel = "critical";
    critical.physicalTotalBytes = 8'000'000'000;
    critical.activeDiskPoolCount = 1;
    critical.diskPoolVirtualBytes = 4'000'000'000;
    critical.diskPoolActualDiskBytes = 1'000'000'000;
    critical.diskPoolNames = {"A", "B"};
    critical.isRodaZAZRunning = true;
    critical.mountedRAMDiskCount = 1;
    critical.ramDiskTotalBytes = 2'000'000'000;
    critical.ramDiskNames = {"R"};
    card.setSummary(critical);
    card.setLanguage("tr");
    EXPECT_EQ(card.statusColor(), rgb(TanuGlassTokens::danger));
    EXPECT_EQ(card.stateBadge(), "AÇIK");
    EXPECT_TRUE(card.showsLiveBadge());
    // Physical memory, the pool's virtual size and the RAM disk add up: 8 + 4 + 2 = 14 GB. The 1
    // GB the pool really takes on disk is not what counts here.
    EXPECT_EQ(card.effectiveBadge(), "Efektif: 14.00 GB");
    EXPECT_EQ(at(card.bars(), 1)["tint"].value<QColor>(), rgb(TanuGlassTokens::danger));
    EXPECT_TRUE(at(card.bars(), 0)["usesAccent"].toBool());
    tiles = card.tiles();
    EXPECT_EQ(at(tiles, 1)["label"], "Disk Bellek Havuzu");
    EXPECT_EQ(at(tiles, 1)["value"], "1.00 GB / 4.00 GB");
    EXPECT_EQ(at(tiles, 1)["detail"], "A, B");
    EXPECT_EQ(at(tiles, 2)["label"], "Sanal Seyrek Disk");
    // The sparse disk has its own state: neither the active pool nor the mounted RAM disk turns
    // this tile on.
    EXPECT_EQ(at(tiles, 2)["value"], "Kapalı");
    // With a RAM disk mounted, the last tile shows its size and name instead of the frozen count
    // seen above.
    EXPECT_EQ(at(tiles, 3)["value"], "2.00 GB");
    EXPECT_EQ(at(tiles, 3)["detail"], "R");
}

TEST(TanuVirtualMemoryGaugeCardTest, CommandOutcomesReachTheFeedback)
{
    // A summary that came with the result is shown as it is, whether the command succeeded or not.
    // Only an empty one is replaced, by a text chosen from the outcome and the language, and on
    // success also from the command.
    struct Case {
        bool succeeded;
        std::string summary;
        bool thaw;
        const char* language;
        QString expected;
    } cases[] = {
        {true, "", false, "en", "Completed RodaZAZ Smart RAM Offload"},
        {true, "", true, "tr", "RodaZAZ CLI ile donuk uygulamalar uyandırıldı"},
        {true, "Freed 1 GB", false, "en", "Freed 1 GB"},
        {false, "RodaZAZ CLI not found", false, "en", "RodaZAZ CLI not found"},
        // A failure without an explanation still says that it failed.
        {false, "", false, "en", "RodaZAZ did not complete the command"},
        {false, "", true, "tr", "RodaZAZ komutu tamamlayamadı"},
    };
    for (const auto& c : cases) {
        // Each case has a card and a signal spy of its own, so the first feedback recorded belongs
        // to this case.
        TanuVirtualMemoryGaugeCardState card;
        card.setSourceApp("TanuKill");
        card.setLanguage(c.language);
        std::vector<std::string> sent;
        // Takes the place of the real command and notes the request as "kind source>target". The
        // test reads the list only after the feedback has arrived, when the executor has finished
        // writing to it.
        card.setExecutor([&sent, c](TanuSuiteCommandKind kind, TanuSuiteApp from, TanuSuiteApp to) {
            sent.push_back(std::string(kind.rawValue()) + " " + std::string(from.rawValue()) + ">" +
                           std::string(to.rawValue()));
            return TanuSuiteCommandResult{c.succeeded, 0, "", "", {}, c.summary};
        });
        QSignalSpy feedback(&card, &TanuVirtualMemoryGaugeCardState::feedback);
        c.thaw ? card.thawAll() : card.smartOffload();
        // wait() returns true only for a signal that arrives while it is waiting. The feedback
        // must therefore come later through the event loop and not from inside the call above.
        ASSERT_TRUE(feedback.wait(5000));
        EXPECT_EQ(feedback.at(0).at(0).toString(), c.expected);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.thaw ? "ramThawAll TanuKill>RodaZAZ" : "ramSmartOffload TanuKill>RodaZAZ");
    }
}

TEST(TanuVirtualMemoryGaugeCardTest, DiskLabReportsAFailedWriteAndOpensAnInstalledApp)
{
    tanu::test::DesktopSandbox desktop;
    auto folder = tanu::test::makeTempDir("disklab");
    auto marker = folder / "opened";
    // Starting the application is made visible as a file: the script that stands for it only
    // creates the marker.
    auto start = tanu::test::writeScript(folder / "start-rodazaz", "touch '" + marker.string() + "'");
    desktop.install(desktop.user, "com.tanuforge.rodazaz", start.string());

    TanuVirtualMemoryGaugeCardState card;
    card.setSourceApp("TanuPulse");
    // The desktop entry is already in place when the card refreshes, and the disk lab is offered
    // afterwards.
    card.refresh();
    EXPECT_TRUE(card.showsDiskLab());
    EXPECT_TRUE(card.showsActions());

    // The mailbox cannot be made: a file stands where its folder should be.
    std::ofstream(folder / "blocked") << "x";
    card.setCommandBus(std::make_shared<TanuSuiteCommandBus>(folder / "blocked"));
    QSignalSpy feedback(&card, &TanuVirtualMemoryGaugeCardState::feedback);
    card.setLanguage("en");
    card.openDiskLab();
    // Unlike offload and thaw, a failed write is reported before openDiskLab() returns, so the
    // count is checked without waiting.
    ASSERT_EQ(feedback.count(), 1);
    EXPECT_EQ(feedback.at(0).at(0).toString(), "Could not send the command to RodaZAZ");
    card.setLanguage("tr");
    card.openDiskLab();
    EXPECT_EQ(feedback.at(1).at(0).toString(), "RodaZAZ uygulamasına komut gönderilemedi");

    // With a mailbox, the command file is written and, when the memory
    // application is not running, the installed one is started; nothing is reported.
    auto bus = std::make_shared<TanuSuiteCommandBus>(folder / "telemetry");
    card.setCommandBus(bus);
    card.openDiskLab();
    EXPECT_EQ(feedback.count(), 2);
    // Reads the command back through the bus, which proves that it reached the mailbox of the
    // target application with the right kind and sender.
    auto pending = bus->peekPendingCommand(TanuSuiteApp::rodaZAZ, std::chrono::system_clock::now(), 60);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->kind, TanuSuiteCommandKind::ramOpenDiskLab);
    EXPECT_EQ(pending->sourceApp, TanuSuiteApp::tanuPulse);
    // If the application really runs on the test machine, nothing is started and no marker
    // appears. Otherwise the script is a separate process, so the file may take a moment to show
    // up.
    if (!TanuSuiteApp(TanuSuiteApp::rodaZAZ).isRunning()) {
        EXPECT_TRUE(tanu::test::eventually([&] { return std::filesystem::exists(marker); }));
    }
}

TEST(TanuVirtualMemoryGaugeCardTest, AResultArrivingAfterTheCardIsGoneIsDropped)
{
    // Declared outside the inner block because the executor writes to it after the card has been
    // destroyed. The wait below also keeps this function from returning before that write.
    std::atomic<bool> finished = false;
    {
        TanuVirtualMemoryGaugeCardState card;
        card.setSourceApp("TanuKill");
        card.setExecutor([&finished](TanuSuiteCommandKind, TanuSuiteApp, TanuSuiteApp) {
            // The delay lets the block end and the card be destroyed while the command is still
            // running.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            finished = true;
            return TanuSuiteCommandResult{true, 0, "", "", {}, "done"};
        });
        card.smartOffload();
    }
    ASSERT_TRUE(tanu::test::eventually([&] { return finished.load(); }));
    // The queued hand-over runs now and finds no card.
    QCoreApplication::processEvents();
    // A second round gives events posted during the first one their turn.
    QCoreApplication::processEvents();
    // There is no value to compare: the test passes if delivering the late result does not crash.
    SUCCEED();
}
