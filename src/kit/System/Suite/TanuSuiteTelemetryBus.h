#pragma once

// The suite's live-status channel: small JSON files in one telemetry folder
// (<Application Support>/Tanuforge/SuiteTelemetry) and notifications between
// the user's programs.
//
//   auto& bus = TanuSuiteTelemetryBus::shared();
//   bus.publishRAMStatus(status, /*notifyPeers=*/true);
//   if (auto status = bus.readRAMStatus(now, 18)) { ... }   // fresh and its writer alive
//   TanuVirtualMemorySummary summary = bus.readVirtualMemorySummary(now);
//   auto token = bus.observeTelemetryUpdates([] { ... });   // on the main thread
//
// Publishing never reports an error; reading answers with absence; every
// operation may be called from any thread (nothing is locked: files are
// replaced atomically).

#include "kit/System/LiveStatus/RodaZAZLiveStatus.h"
#include "kit/System/LiveStatus/TanuFocusLiveStatus.h"
#include "kit/System/LiveStatus/TanuKillLiveStatus.h"
#include "kit/System/LiveStatus/TanuLiveActivityTile.h"
#include "kit/System/LiveStatus/TanuMemorySources.h"
#include "kit/System/LiveStatus/TanuMixerLiveStatus.h"
#include "kit/System/LiveStatus/TanuMusicLiveStatus.h"
#include "kit/System/LiveStatus/TanuPulseLiveStatus.h"
#include "kit/System/LiveStatus/TanuScreenRect.h"
#include "kit/System/LiveStatus/TanuTaskLiveStatus.h"
#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"
#include "platform/notify/SessionBus.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

class TanuSuiteTelemetryBus {
  public:
    static constexpr const char* telemetryUpdatedNotification = "com.tanuforge.suite.telemetryUpdated";
    static constexpr const char* focusDockHoverNotification = "com.tanuforge.suite.focusDockHover";
    static constexpr double memorySummaryMaxAgeSeconds = 18;

    // How notifications leave the bus; tests count them.
    using Poster = std::function<void(const std::string& name, const std::optional<std::string>& object)>;
    // Null when the session bus cannot be reached.
    using ObserverToken = std::unique_ptr<platform::SessionBus::Observer>;

    // The given folder, or the default one.
    explicit TanuSuiteTelemetryBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                   TanuMemorySources memorySources = TanuMemorySources::system(),
                                   Poster poster = nullptr);
    static TanuSuiteTelemetryBus& shared();
    static std::filesystem::path defaultDirectory();

    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }

    // Writes "rodazaz-live.json" atomically. Peers are notified only when the
    // file was written (a record JSON cannot hold writes nothing).
    void publishRAMStatus(const RodaZAZLiveStatus& status, bool notifyPeers) const;
    std::optional<RodaZAZLiveStatus> readRAMStatus(TanuDate now, double maxAgeSeconds) const;

    // The system monitor's and the process manager's statuses; these never notify.
    void publishPulseStatus(const TanuPulseLiveStatus& status) const;
    void publishKillStatus(const TanuKillLiveStatus& status) const;
    std::optional<TanuPulseLiveStatus> readPulseStatus(TanuDate now, double maxAgeSeconds) const;
    std::optional<TanuKillLiveStatus> readKillStatus(TanuDate now, double maxAgeSeconds) const;

    // The mixer's, the music player's, the focus timer's and the task planner's statuses.
    void publishMixerStatus(const TanuMixerLiveStatus& status, bool notifyPeers) const;
    void publishMusicStatus(const TanuMusicLiveStatus& status, bool notifyPeers) const;
    void publishFocusStatus(const TanuFocusLiveStatus& status, bool notifyPeers) const;
    void publishTaskStatus(const TanuTaskLiveStatus& status, bool notifyPeers) const;
    std::optional<TanuMixerLiveStatus> readMixerStatus(TanuDate now, double maxAgeSeconds) const;
    std::optional<TanuMusicLiveStatus> readMusicStatus(TanuDate now, double maxAgeSeconds) const;
    std::optional<TanuFocusLiveStatus> readFocusStatus(TanuDate now, double maxAgeSeconds) const;
    std::optional<TanuTaskLiveStatus> readTaskStatus(TanuDate now, double maxAgeSeconds) const;

    // Removes the status file of one of the seven status programs (by the
    // program's raw value, e.g. "RodaZAZ"); any other name does nothing.
    void clearStatus(std::string_view app) const;
    void clearStatus(TanuSuiteApp app) const { clearStatus(app.rawValue()); }

    // Any program's tile, "LiveTiles/<lower-cased raw value>.json". Peers are
    // notified when the tile was written.
    void publishLiveTile(const TanuLiveActivityTile& tile, bool notifyPeers) const;
    // Every fresh tile whose writer is alive (files ending in ".json" in any
    // letter case; undecodable ones are skipped): higher priority first, then
    // newer first, else in the folder's order.
    std::vector<TanuLiveActivityTile> readLiveTiles(TanuDate now, double maxAgeSeconds) const;
    void clearLiveTile(TanuSuiteApp app) const;

    TanuVirtualMemorySummary readVirtualMemorySummary(TanuDate now) const;

    // Main-thread handler for every telemetryUpdated notification; the
    // returned token stops it when destroyed.
    ObserverToken observeTelemetryUpdates(std::function<void()> handler) const;
    void postFocusDockHoverTarget(const std::optional<std::string>& target) const;
    // "mini" or "studio"; anything else arrives as none.
    ObserverToken observeFocusDockHover(std::function<void(std::optional<std::string>)> handler) const;

    static bool isPIDAlive(std::int32_t pid) { return telemetry::isPIDAlive(pid); }
    // "mini", "studio" or none: which docking target a dragged frame falls into.
    static std::optional<std::string> detectDockDropTarget(const platform::Rect& draggedFrame,
                                                           const std::optional<platform::Rect>& miniTarget,
                                                           const std::optional<platform::Rect>& studioTarget);
    // The status file of a program's raw value; none for programs without one.
    static std::optional<std::string> statusFileName(std::string_view app);

  private:
    template <typename Record> bool publish(const Record& record, std::string_view app, bool notifyPeers) const;
    template <typename Record>
    std::optional<Record> read(std::string_view app, TanuDate now, double maxAgeSeconds) const;
    std::filesystem::path liveTileFile(TanuSuiteApp app) const;
    bool writeRecord(const std::filesystem::path& file, const platform::Json& json) const;
    std::optional<platform::Json> readRecord(const std::filesystem::path& file) const;
    void post(const std::string& name, const std::optional<std::string>& object = std::nullopt) const;

    std::filesystem::path baseDirectory_;
    TanuMemorySources memorySources_;
    Poster poster_;
};

} // namespace tanu::kit
