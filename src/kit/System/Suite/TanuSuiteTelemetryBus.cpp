#include "kit/System/Suite/TanuSuiteTelemetryBus.h"

#include "kit/Utilities/TanuMainExecutor.h"
#include "platform/io/FileIO.h"
#include "platform/notify/SessionBus.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tanu::kit {

namespace fs = std::filesystem;
using platform::Json;

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> statusFiles{{
    {"TanuKill", "tanukill-live.json"},
    {"RodaZAZ", "rodazaz-live.json"},
    {"TanuPulse", "tanupulse-live.json"},
    {"TanuFocus", "tanufocus-live.json"},
    {"TanuTask", "tanutask-live.json"},
    {"TanuMusic", "tanumusic-live.json"},
    {"TanuMixer", "tanumixer-live.json"},
}};

} // namespace

TanuSuiteTelemetryBus::TanuSuiteTelemetryBus(std::optional<fs::path> baseDirectory, TanuMemorySources memorySources,
                                             Poster poster)
    : baseDirectory_(baseDirectory.value_or(defaultDirectory())), memorySources_(std::move(memorySources)),
      poster_(std::move(poster))
{
    if (!poster_) {
        poster_ = [](const std::string& name, const std::optional<std::string>& object) {
            platform::SessionBus::post(name, object);
        };
    }
}

TanuSuiteTelemetryBus& TanuSuiteTelemetryBus::shared()
{
    static TanuSuiteTelemetryBus bus;
    return bus;
}

fs::path TanuSuiteTelemetryBus::defaultDirectory()
{
    return platform::paths::applicationSupportDirectory() / "Tanuforge" / "SuiteTelemetry";
}

std::optional<std::string> TanuSuiteTelemetryBus::statusFileName(std::string_view app)
{
    for (const auto& [name, file] : statusFiles) {
        if (name == app) {
            return std::string(file);
        }
    }
    return std::nullopt;
}

void TanuSuiteTelemetryBus::post(const std::string& name, const std::optional<std::string>& object) const
{
    poster_(name, object);
}

bool TanuSuiteTelemetryBus::writeRecord(const fs::path& file, const Json& json) const
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    try {
        const std::string text = json.dump();
        platform::writeFileAtomically(file, std::string_view(text));
        return true;
    } catch (const std::exception&) {
        return false; // a value JSON cannot hold, or the disk refused: nothing written
    }
}

std::optional<Json> TanuSuiteTelemetryBus::readRecord(const fs::path& file) const
{
    try {
        return Json::parse(platform::readTextFile(file));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename Record>
bool TanuSuiteTelemetryBus::publish(const Record& record, std::string_view app, bool notifyPeers) const
{
    std::optional<Json> json;
    try {
        json = record.toJson();
    } catch (const std::exception&) {
    }
    // Peers hear of a status only when its file was written.
    const bool written = json && writeRecord(baseDirectory_ / *statusFileName(app), *json);
    if (written && notifyPeers) {
        post(telemetryUpdatedNotification);
    }
    return written;
}

template <typename Record>
std::optional<Record> TanuSuiteTelemetryBus::read(std::string_view app, TanuDate now, double maxAgeSeconds) const
{
    const auto json = readRecord(baseDirectory_ / *statusFileName(app));
    if (!json) {
        return std::nullopt;
    }
    try {
        auto record = Record::fromJson(*json);
        if (record.isFresh(now, maxAgeSeconds)) {
            return record;
        }
    } catch (const TanuTelemetryDecodeError&) {
    }
    return std::nullopt;
}

void TanuSuiteTelemetryBus::publishRAMStatus(const RodaZAZLiveStatus& status, bool notifyPeers) const
{
    publish(status, "RodaZAZ", notifyPeers);
}

std::optional<RodaZAZLiveStatus> TanuSuiteTelemetryBus::readRAMStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<RodaZAZLiveStatus>("RodaZAZ", now, maxAgeSeconds);
}

void TanuSuiteTelemetryBus::publishPulseStatus(const TanuPulseLiveStatus& status) const
{
    publish(status, "TanuPulse", false);
}

void TanuSuiteTelemetryBus::publishKillStatus(const TanuKillLiveStatus& status) const
{
    publish(status, "TanuKill", false);
}

std::optional<TanuPulseLiveStatus> TanuSuiteTelemetryBus::readPulseStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuPulseLiveStatus>("TanuPulse", now, maxAgeSeconds);
}

std::optional<TanuKillLiveStatus> TanuSuiteTelemetryBus::readKillStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuKillLiveStatus>("TanuKill", now, maxAgeSeconds);
}

void TanuSuiteTelemetryBus::publishMixerStatus(const TanuMixerLiveStatus& status, bool notifyPeers) const
{
    publish(status, "TanuMixer", notifyPeers);
}

void TanuSuiteTelemetryBus::publishMusicStatus(const TanuMusicLiveStatus& status, bool notifyPeers) const
{
    publish(status, "TanuMusic", notifyPeers);
}

void TanuSuiteTelemetryBus::publishFocusStatus(const TanuFocusLiveStatus& status, bool notifyPeers) const
{
    publish(status, "TanuFocus", notifyPeers);
}

void TanuSuiteTelemetryBus::publishTaskStatus(const TanuTaskLiveStatus& status, bool notifyPeers) const
{
    publish(status, "TanuTask", notifyPeers);
}

std::optional<TanuMixerLiveStatus> TanuSuiteTelemetryBus::readMixerStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuMixerLiveStatus>("TanuMixer", now, maxAgeSeconds);
}

std::optional<TanuMusicLiveStatus> TanuSuiteTelemetryBus::readMusicStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuMusicLiveStatus>("TanuMusic", now, maxAgeSeconds);
}

std::optional<TanuFocusLiveStatus> TanuSuiteTelemetryBus::readFocusStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuFocusLiveStatus>("TanuFocus", now, maxAgeSeconds);
}

std::optional<TanuTaskLiveStatus> TanuSuiteTelemetryBus::readTaskStatus(TanuDate now, double maxAgeSeconds) const
{
    return read<TanuTaskLiveStatus>("TanuTask", now, maxAgeSeconds);
}

fs::path TanuSuiteTelemetryBus::liveTileFile(TanuSuiteApp app) const
{
    return baseDirectory_ / "LiveTiles" / (app.lowercasedRawValue() + ".json");
}

void TanuSuiteTelemetryBus::publishLiveTile(const TanuLiveActivityTile& tile, bool notifyPeers) const
{
    std::optional<Json> json;
    try {
        json = tile.toJson();
    } catch (const std::exception&) {
    }
    if (json && writeRecord(liveTileFile(tile.app()), *json) && notifyPeers) {
        post(telemetryUpdatedNotification);
    }
}

std::vector<TanuLiveActivityTile> TanuSuiteTelemetryBus::readLiveTiles(TanuDate now, double maxAgeSeconds) const
{
    std::vector<TanuLiveActivityTile> tiles;
    std::error_code ec;
    fs::directory_iterator entries(baseDirectory_ / "LiveTiles", ec);
    if (ec) {
        return tiles;
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' ||
            platform::unicode::lowercased(entry.path().extension().string()) != ".json") {
            continue;
        }
        const auto json = readRecord(entry.path());
        if (!json) {
            continue;
        }
        try {
            auto tile = TanuLiveActivityTile::fromJson(*json);
            if (tile.isFresh(now, maxAgeSeconds)) {
                tiles.push_back(std::move(tile));
            }
        } catch (const TanuTelemetryDecodeError&) {
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
        if (a.priority() != b.priority()) {
            return a.priority() > b.priority();
        }
        return a.timestamp() > b.timestamp();
    });
    return tiles;
}

void TanuSuiteTelemetryBus::clearLiveTile(TanuSuiteApp app) const
{
    std::error_code ec;
    fs::remove(liveTileFile(app), ec);
}

void TanuSuiteTelemetryBus::clearStatus(std::string_view app) const
{
    if (const auto file = statusFileName(app)) {
        std::error_code ec;
        fs::remove(baseDirectory_ / *file, ec);
    }
}

TanuVirtualMemorySummary TanuSuiteTelemetryBus::readVirtualMemorySummary(TanuDate now) const
{
    const auto kernel = memorySources_.readKernelMemoryAndSwap();
    const auto status = readRAMStatus(now, memorySummaryMaxAgeSeconds);
    TanuVirtualMemorySummary summary;
    if (status) {
        summary.physicalTotalBytes = status->physicalTotalBytes > 0 ? status->physicalTotalBytes : kernel.physicalTotal;
        summary.physicalUsedBytes = status->physicalUsedBytes > 0 ? status->physicalUsedBytes : kernel.physicalUsed;
        summary.compressedBytes = status->compressedBytes > 0 ? status->compressedBytes : kernel.compressed;
        summary.swapTotalBytes = std::max(status->swapTotalBytes, kernel.swapTotal);
        summary.swapUsedBytes = std::max(status->swapUsedBytes, kernel.swapUsed);
        summary.swapFileCount = status->swapFileCount;
        summary.swapEncrypted = status->swapEncrypted;
        summary.pressureLevel = status->pressureLevel;
        summary.isRodaZAZRunning = true;
        summary.activeDiskPoolCount = status->activeDiskPoolCount;
        summary.diskPoolVirtualBytes = status->diskPoolVirtualBytes;
        summary.diskPoolActualDiskBytes = status->diskPoolActualDiskBytes;
        summary.diskPoolNames = status->diskPoolNames;
        summary.mountedSparseDiskCount = status->mountedSparseDiskCount;
        summary.sparseDiskVirtualBytes = status->sparseDiskVirtualBytes;
        summary.sparseDiskActualBytes = status->sparseDiskActualBytes;
        summary.sparseDiskNames = status->sparseDiskNames;
        summary.mountedRAMDiskCount = status->mountedRAMDiskCount;
        summary.ramDiskTotalBytes = status->ramDiskTotalBytes;
        summary.ramDiskNames = status->ramDiskNames;
        summary.frozenAppCount = status->frozenAppCount;
        summary.frozenPIDs = status->frozenPIDs;
        summary.reclaimedFromFrozenBytes = status->reclaimedFromFrozenBytes;
        return summary;
    }
    summary.physicalTotalBytes = kernel.physicalTotal;
    summary.physicalUsedBytes = kernel.physicalUsed;
    summary.compressedBytes = kernel.compressed;
    summary.swapTotalBytes = kernel.swapTotal;
    summary.swapUsedBytes = kernel.swapUsed;
    summary.swapEncrypted = kernel.swapEncrypted;
    summary.pressureLevel = kernel.pressureLevel;
    const auto scan = memorySources_.detectMountedRodaZAZSparseDisks();
    summary.mountedSparseDiskCount = scan.count;
    summary.sparseDiskVirtualBytes = scan.capacityBytes;
    summary.sparseDiskActualBytes = scan.usedBytes;
    summary.sparseDiskNames = scan.names;
    return summary;
}

TanuSuiteTelemetryBus::ObserverToken TanuSuiteTelemetryBus::observeTelemetryUpdates(std::function<void()> handler) const
{
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    return platform::SessionBus::observe(telemetryUpdatedNotification,
                                         [shared] { TanuMainExecutor::post([shared] { (*shared)(); }); });
}

void TanuSuiteTelemetryBus::postFocusDockHoverTarget(const std::optional<std::string>& target) const
{
    post(focusDockHoverNotification, target.value_or("none"));
}

TanuSuiteTelemetryBus::ObserverToken
TanuSuiteTelemetryBus::observeFocusDockHover(std::function<void(std::optional<std::string>)> handler) const
{
    auto shared = std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(handler));
    return platform::SessionBus::observeWithObject(focusDockHoverNotification,
                                                   [shared](std::optional<std::string> object) {
                                                       std::optional<std::string> value;
                                                       if (object && (*object == "mini" || *object == "studio")) {
                                                           value = *object;
                                                       }
                                                       TanuMainExecutor::post([shared, value] { (*shared)(value); });
                                                   });
}

std::optional<std::string> TanuSuiteTelemetryBus::detectDockDropTarget(const platform::Rect& dragged,
                                                                       const std::optional<platform::Rect>& mini,
                                                                       const std::optional<platform::Rect>& studio)
{
    auto hits = [&](const std::optional<platform::Rect>& target) {
        if (!target || target->width <= 1 || target->height <= 1 || dragged.width <= 1 || dragged.height <= 1) {
            return false;
        }
        const double cx = dragged.x + dragged.width / 2, cy = dragged.y + dragged.height / 2;
        if (cx >= target->x && cx <= target->x + target->width && cy >= target->y && cy <= target->y + target->height) {
            return true;
        }
        const double left = std::max(dragged.x, target->x);
        const double right = std::min(dragged.x + dragged.width, target->x + target->width);
        const double top = std::max(dragged.y, target->y);
        const double bottom = std::min(dragged.y + dragged.height, target->y + target->height);
        if (right <= left || bottom <= top) {
            return false;
        }
        return (right - left) * (bottom - top) / (dragged.width * dragged.height) >= 0.22;
    };
    if (hits(mini)) {
        return "mini";
    }
    if (hits(studio)) {
        return "studio";
    }
    return std::nullopt;
}

} // namespace tanu::kit
