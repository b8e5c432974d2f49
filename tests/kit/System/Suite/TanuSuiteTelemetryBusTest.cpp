#include "kit/System/Suite/TanuSuiteTelemetryBus.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

using namespace tanu::kit;
using tanu::platform::Rect;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const TanuDate now = *telemetry::decodeDate("2026-03-01T08:15:00Z");

// /proc and the volumes of an imagined machine.
struct FakeMachine {
    std::map<std::string, std::string> files;
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, TanuVolumeCapacity> volumes;

    TanuMemorySources sources() const
    {
        TanuMemorySources s;
        s.readText = [files = files](const fs::path& p) -> std::optional<std::string> {
            auto it = files.find(p.string());
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        s.listFolder = [folders = folders](const fs::path& p) -> std::optional<std::vector<std::string>> {
            auto it = folders.find(p.string());
            return it == folders.end() ? std::nullopt : std::optional<std::vector<std::string>>(it->second);
        };
        s.volumeCapacity = [volumes = volumes](const fs::path& p) -> std::optional<TanuVolumeCapacity> {
            auto it = volumes.find(p.string());
            return it == volumes.end() ? std::nullopt : std::optional<TanuVolumeCapacity>(it->second);
        };
        s.mountRoots = {"/media/ada", "/media", "/mnt"};
        s.cachesDirectory = "/home/ada/.cache";
        s.applicationSupportDirectory = "/home/ada/.local/share";
        return s;
    }
};

FakeMachine machine()
{
    FakeMachine m;
    m.files["/proc/meminfo"] = "MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    6000000 kB\n"
                               "SwapTotal:       2000000 kB\nSwapFree:        1500000 kB\nZswap:     250000 kB\n";
    m.files["/proc/swaps"] = "Filename\tType\tSize\tUsed\tPriority\n/dev/dm-1 partition 2000000 500000 -2\n";
    m.files["/sys/class/block/dm-1/dm/uuid"] = "CRYPT-LUKS2-0123-cryptswap\n";
    m.files["/proc/pressure/memory"] =
        "some avg10=12.50 avg60=3.00 avg300=1.00 total=1\nfull avg10=0.00 avg60=0 avg300=0 total=0\n";
    m.files["/proc/self/mountinfo"] = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                      "40 22 7:0 / /media/ada/Pool\\040One rw - apfs /dev/loop0 rw\n"
                                      "41 22 7:1 / /mnt/Second rw - ext4 /dev/loop1 rw\n";
    m.folders["/home/ada/.cache/RodaZAZ/Pools"] = {"Pool One.sparsebundle", "Empty.sparsebundle", "notes.txt",
                                                   "Unmounted.SPARSEBUNDLE"};
    m.files["/home/ada/.local/share/RodaZAZ/config.json"] = R"({"customPoolDirectory":"  /data/pools \n"})";
    m.folders["/data/pools"] = {"Pool One.sparsebundle", "Unmounted.sparsebundle", "Second.sparsebundle"};
    // An empty folder under /media exists but is no mount: statvfs there would report the root volume.
    m.volumes["/media/Empty"] = {500'000'000'000, 100'000'000'000};
    m.volumes["/media/ada/Pool One"] = {10'000'000'000, 4'000'000'000};
    m.volumes["/mnt/Second"] = {2'000'000'000, 3'000'000'000};
    return m;
}

RodaZAZLiveStatus memoryStatus(TanuDate timestamp, std::int32_t pid)
{
    RodaZAZLiveStatus s;
    s.timestamp = timestamp;
    s.senderPID = pid;
    s.physicalTotalBytes = 0; // the kernel's total is kept
    s.physicalUsedBytes = 9'000'000'000;
    s.swapTotalBytes = 1'000; // below the kernel's: the kernel's is kept
    s.swapUsedBytes = 900'000'000;
    s.swapFileCount = 3;
    s.swapEncrypted = false;
    s.pressureLevel = "critical";
    s.activeDiskPoolCount = 1;
    s.diskPoolVirtualBytes = 64'000'000'000;
    s.diskPoolNames = {"pool-a"};
    s.frozenAppCount = 1;
    s.frozenPIDs = {77};
    return s;
}

struct Posted {
    std::vector<std::pair<std::string, std::optional<std::string>>> list;
    TanuSuiteTelemetryBus::Poster poster()
    {
        return [this](const std::string& name, const std::optional<std::string>& object) {
            list.emplace_back(name, object);
        };
    }
};

} // namespace

TEST(TanuMemorySourcesTest, KernelFiguresFromProc)
{
    const auto m = machine();
    const auto k = m.sources().readKernelMemoryAndSwap();
    EXPECT_EQ(k.physicalTotal, 16'000'000LL * 1024);
    EXPECT_EQ(k.physicalUsed, 10'000'000LL * 1024);
    EXPECT_EQ(k.compressed, 250'000LL * 1024);
    EXPECT_EQ(k.swapTotal, 2'000'000LL * 1024);
    EXPECT_EQ(k.swapUsed, 500'000LL * 1024);
    EXPECT_TRUE(k.swapEncrypted);
    EXPECT_EQ(k.pressureLevel, "warning");

    FakeMachine broken; // nothing readable: no swap, not encrypted, "normal"
    const auto none = broken.sources().readKernelMemoryAndSwap();
    EXPECT_EQ(none.swapTotal, 0);
    EXPECT_FALSE(none.swapEncrypted);
    EXPECT_EQ(none.pressureLevel, "normal");
    EXPECT_EQ(none.physicalUsed, 0);

    auto odd = machine();
    odd.files["/proc/meminfo"] = "MemTotal: 1000 kB\nMemAvailable: 5000 kB\nSwapTotal: 10 kB\nSwapFree: 10 kB\n";
    odd.files["/proc/swaps"] = "Filename Type Size Used Priority\n/swapfile file 10 0 -2\n";
    const auto clamped = odd.sources().readKernelMemoryAndSwap();
    EXPECT_EQ(clamped.physicalUsed, 0) << "used never below 0 nor above the total";
    EXPECT_FALSE(clamped.swapEncrypted) << "a swap file's encryption is not known";

    const std::vector<std::pair<std::string, std::string>> psi = {
        {"some avg10=0.00 avg60=0 avg300=0 total=0\nfull avg10=0.00 avg60=0 avg300=0 total=0", "normal"},
        {"some avg10=9.99 avg60=0 avg300=0 total=0", "normal"},
        {"some avg10=40.00 avg60=0 avg300=0 total=0", "critical"},
        {"some avg10=20.00 avg60=0 avg300=0 total=0\nfull avg10=10.00 avg60=0 avg300=0 total=0", "critical"},
    };
    for (const auto& [text, level] : psi) {
        EXPECT_EQ(TanuMemorySources::pressureLevelFromPsi(text), level) << text;
    }

    // This machine, once.
    const auto real = TanuMemorySources::system().readKernelMemoryAndSwap();
    EXPECT_GT(real.physicalTotal, 0);
    EXPECT_LE(real.physicalUsed, real.physicalTotal);
    EXPECT_LE(real.swapUsed, real.swapTotal);
}

TEST(TanuMemorySourcesTest, SparseDiskScanCountsMountedImagesOnce)
{
    const auto scan = machine().sources().detectMountedRodaZAZSparseDisks();
    EXPECT_EQ(scan.names, (std::vector<std::string>{"Pool One", "Second"}));
    EXPECT_EQ(scan.count, 2);
    EXPECT_EQ(scan.capacityBytes, 12'000'000'000);
    EXPECT_EQ(scan.usedBytes, 6'000'000'000) << "more available than total counts as 0 used";
}

TEST(TanuSuiteTelemetryBusTest, PublishesAndReadsTheMemoryStatus)
{
    const auto folder = tanu::test::makeTempDir("telemetry") / "deep" / "SuiteTelemetry";
    Posted posted;
    TanuSuiteTelemetryBus bus(folder, machine().sources(), posted.poster());
    const auto me = static_cast<std::int32_t>(getpid());

    bus.publishRAMStatus(memoryStatus(now, me), false);
    EXPECT_TRUE(fs::exists(folder / "rodazaz-live.json"));
    EXPECT_TRUE(posted.list.empty());
    bus.publishRAMStatus(memoryStatus(now, me), true);
    ASSERT_EQ(posted.list.size(), 1u);
    EXPECT_EQ(posted.list[0].first, TanuSuiteTelemetryBus::telemetryUpdatedNotification);

    EXPECT_EQ(bus.readRAMStatus(now + 5s, 10), memoryStatus(now, me));
    EXPECT_EQ(bus.readRAMStatus(now - 5s, 10), memoryStatus(now, me)) << "5 s in the future";
    EXPECT_FALSE(bus.readRAMStatus(now + 11s, 10));

    // A record JSON cannot hold writes nothing and tells nobody.
    auto bad = memoryStatus(now + 1s, me);
    bad.usedPercent = std::nan("");
    bus.publishRAMStatus(bad, true);
    EXPECT_EQ(posted.list.size(), 1u);
    EXPECT_EQ(bus.readRAMStatus(now, 10)->timestamp, now);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "rodazaz-live.json") << "no temporary file is left";
    }

    bus.clearStatus("TanuPDF");
    EXPECT_TRUE(fs::exists(folder / "rodazaz-live.json"));
    bus.clearStatus("RodaZAZ");
    EXPECT_FALSE(fs::exists(folder / "rodazaz-live.json"));
    EXPECT_FALSE(bus.readRAMStatus(now, 10));

    TanuSuiteTelemetryBus nowhere(tanu::test::makeTempDir("none") / "missing", machine().sources(), posted.poster());
    EXPECT_FALSE(nowhere.readRAMStatus(now, 10));
    EXPECT_FALSE(fs::exists(nowhere.baseDirectory())) << "reading creates nothing";
}

TEST(TanuSuiteTelemetryBusTest, MonitorAndProcessManagerStatusesNeverNotify)
{
    Posted posted;
    TanuSuiteTelemetryBus bus(tanu::test::makeTempDir("pulse"), machine().sources(), posted.poster());
    TanuPulseLiveStatus pulse;
    pulse.timestamp = now;
    pulse.senderPID = static_cast<std::int32_t>(getpid());
    pulse.thermalState = "nominal";
    TanuKillLiveStatus kill;
    kill.timestamp = now;
    kill.senderPID = pulse.senderPID;
    kill.problematicCount = 3;
    bus.publishPulseStatus(pulse);
    bus.publishKillStatus(kill);
    EXPECT_TRUE(posted.list.empty());
    EXPECT_EQ(bus.readPulseStatus(now, 10), pulse);
    EXPECT_EQ(bus.readKillStatus(now + 10s, 10), kill);
    EXPECT_FALSE(bus.readKillStatus(now + 10500ms, 10));
    EXPECT_TRUE(fs::exists(bus.baseDirectory() / "tanupulse-live.json"));
    EXPECT_TRUE(fs::exists(bus.baseDirectory() / "tanukill-live.json"));
}

TEST(TanuSuiteTelemetryBusTest, EveryStatusHasItsFileAndAWriterThatQuitIsStale)
{
    Posted posted;
    TanuSuiteTelemetryBus bus(tanu::test::makeTempDir("statuses"), machine().sources(), posted.poster());
    const auto me = static_cast<std::int32_t>(getpid());
    bus.publishMixerStatus(TanuMixerLiveStatus(now, me, 0.5, "Speakers", {}), true);
    bus.publishMusicStatus(TanuMusicLiveStatus(now, me, "Song", "", "", "", true, 1, 2, 1), false);
    bus.publishFocusStatus(TanuFocusLiveStatus(now, me), true);
    bus.publishTaskStatus(TanuTaskLiveStatus(now, me), false);
    EXPECT_EQ(posted.list.size(), 2u);
    EXPECT_TRUE(bus.readMixerStatus(now, 10));
    EXPECT_EQ(bus.readMusicStatus(now, 10)->title, "Song");
    EXPECT_TRUE(bus.readFocusStatus(now, 10));
    EXPECT_TRUE(bus.readTaskStatus(now, 10));
    for (const char* file :
         {"tanumixer-live.json", "tanumusic-live.json", "tanufocus-live.json", "tanutask-live.json"}) {
        EXPECT_TRUE(fs::exists(bus.baseDirectory() / file)) << file;
    }

    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    bus.publishMusicStatus(TanuMusicLiveStatus(now, child, "Gone", "", "", "", true, 1, 2, 1), false);
    EXPECT_FALSE(bus.readMusicStatus(now + std::chrono::seconds(1), 10));
    bus.clearStatus("TanuMusic");
    EXPECT_FALSE(fs::exists(bus.baseDirectory() / "tanumusic-live.json"));
}

TEST(TanuSuiteTelemetryBusTest, TheSummaryMergesAFreshStatusElseTheKernelAndTheScan)
{
    const auto folder = tanu::test::makeTempDir("summary");
    Posted posted;
    TanuSuiteTelemetryBus bus(folder, machine().sources(), posted.poster());
    const auto me = static_cast<std::int32_t>(getpid());

    bus.publishRAMStatus(memoryStatus(now - 17s, me), false);
    const auto merged = bus.readVirtualMemorySummary(now);
    EXPECT_TRUE(merged.isRodaZAZRunning);
    EXPECT_EQ(merged.physicalTotalBytes, 16'000'000LL * 1024);
    EXPECT_EQ(merged.physicalUsedBytes, 9'000'000'000);
    EXPECT_EQ(merged.swapTotalBytes, 2'000'000LL * 1024);
    EXPECT_EQ(merged.swapUsedBytes, 900'000'000);
    EXPECT_EQ(merged.swapFileCount, 3);
    EXPECT_FALSE(merged.swapEncrypted);
    EXPECT_EQ(merged.pressureLevel, "critical");
    EXPECT_EQ(merged.diskPoolNames, (std::vector<std::string>{"pool-a"}));
    EXPECT_EQ(merged.mountedSparseDiskCount, 0) << "the scan runs only without a status";
    EXPECT_EQ(merged.frozenPIDs, (std::vector<std::int32_t>{77}));

    for (const auto& stale : {memoryStatus(now - 19s, me), memoryStatus(now, 0)}) {
        bus.publishRAMStatus(stale, false);
        const auto kernel = bus.readVirtualMemorySummary(now);
        EXPECT_FALSE(kernel.isRodaZAZRunning);
        EXPECT_EQ(kernel.swapFileCount, 0);
        EXPECT_EQ(kernel.pressureLevel, "warning");
        EXPECT_TRUE(kernel.swapEncrypted);
        EXPECT_EQ(kernel.physicalUsedBytes, 10'000'000LL * 1024);
        EXPECT_EQ(kernel.activeDiskPoolCount, 0);
        EXPECT_EQ(kernel.sparseDiskNames, (std::vector<std::string>{"Pool One", "Second"}));
    }

    // The real machine, once: a complete summary.
    TanuSuiteTelemetryBus real(folder / "empty");
    const auto summary = real.readVirtualMemorySummary(std::chrono::system_clock::now());
    EXPECT_GT(summary.physicalTotalBytes, 0);
    EXPECT_FALSE(summary.isRodaZAZRunning);
}

TEST(TanuSuiteTelemetryBusTest, DockDropTarget)
{
    const Rect mini{0, 0, 100, 100};
    const Rect studio{150, 0, 400, 400};
    struct Case {
        const char* name;
        Rect dragged;
        std::optional<Rect> mini, studio;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Centre in the studio window, 30 % of its area over the mini panel: the mini panel wins.
        {"mini wins", {10, 0, 300, 100}, mini, studio, "mini"},
        {"centre in studio only", {300, 100, 50, 50}, mini, studio, "studio"},
        // 21 % over the mini panel, centre outside both.
        {"21 % is not enough", {79, 0, 100, 100}, mini, std::nullopt, std::nullopt},
        {"22 % is", {78, 0, 100, 100}, mini, std::nullopt, "mini"},
        {"a target 1 point wide never counts", {0, 0, 10, 10}, Rect{0, 0, 1, 100}, std::nullopt, std::nullopt},
        {"no targets", {0, 0, 10, 10}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TanuSuiteTelemetryBus::detectDockDropTarget(c.dragged, c.mini, c.studio), c.expected) << c.name;
    }
}

TEST(TanuSuiteTelemetryBusTest, DockHoverTravelsOverTheSessionBus)
{
    TanuSuiteTelemetryBus bus(tanu::test::makeTempDir("hover"));
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::optional<std::string>> seen;
    auto token = bus.observeFocusDockHover([&](std::optional<std::string> value) {
        std::lock_guard lock(mutex);
        seen.push_back(value);
        arrived.notify_all();
    });
    ASSERT_TRUE(token) << "no session bus";
    bus.postFocusDockHoverTarget(std::string("mini"));
    bus.postFocusDockHoverTarget(std::nullopt);
    bus.postFocusDockHoverTarget(std::string("elsewhere"));
    bus.postFocusDockHoverTarget(std::string("studio"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return seen.size() >= 4; }));
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{"mini", std::nullopt, std::nullopt, "studio"}));
}

// Another program posts in the one documented form (signal Posted of
// com.tanuforge.Notification, the name first, an object second): the kit's
// observers hear it. Other tests share the bus, so the names are this test's
// own where it can choose them, and the telemetry update is counted at least.
TEST(TanuSuiteTelemetryBusTest, NotificationsInTheDocumentedFormReachTheObservers)
{
    using tanu::platform::SessionBus;
    const std::string own = "com.tanuforge.test.documented" + std::to_string(::getpid());
    TanuSuiteTelemetryBus bus(tanu::test::makeTempDir("documented"));
    std::mutex mutex;
    std::condition_variable arrived;
    int updates = 0;
    std::vector<std::optional<std::string>> objects, bare;
    auto updateToken = bus.observeTelemetryUpdates([&] {
        std::lock_guard lock(mutex);
        ++updates;
        arrived.notify_all();
    });
    auto objectToken = SessionBus::observeWithObject(own + ".object", [&](std::optional<std::string> object) {
        std::lock_guard lock(mutex);
        objects.push_back(object);
        arrived.notify_all();
    });
    auto bareToken = SessionBus::observeWithObject(own + ".bare", [&](std::optional<std::string> object) {
        std::lock_guard lock(mutex);
        bare.push_back(object);
        arrived.notify_all();
    });
    ASSERT_TRUE(updateToken && objectToken && bareToken) << "no session bus";
    const std::string emit =
        "gdbus emit --session --object-path /com/tanuforge/Notification --signal com.tanuforge.Notification.Posted ";
    ASSERT_EQ(std::system((emit + "com.tanuforge.suite.telemetryUpdated").c_str()), 0);
    ASSERT_EQ(std::system((emit + own + ".object studio").c_str()), 0);
    ASSERT_EQ(std::system((emit + own + ".bare").c_str()), 0);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return updates >= 1 && objects.size() == 1 && bare.size() == 1; }))
        << updates << " updates, " << objects.size() << " with object, " << bare.size() << " without";
    EXPECT_EQ(objects[0], "studio");
    EXPECT_EQ(bare[0], std::nullopt);
}
