#pragma once

#include "kit/System/Suite/TanuSuiteApp.h"
#include "kit/System/Suite/TanuSuiteCommandExecutionStyle.h"
#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tanu::kit {

// The closed vocabulary of cross-application commands. The raw value (the
// case name) is the command's identity on the wire; each name starts with the
// target application's product word, and the cases of one application stand
// together.
class TanuSuiteCommandKind {
  public:
    enum Case : std::uint8_t {
        ramSmartOffload,
        ramBalancedOffload,
        ramThawAll,
        ramFreezePID,
        ramToggleHUD,
        ramOpenDiskLab,
        ramOpenPools,
        killAllFrozen,
        killProcessTree,
        killToggleQuickHUD,
        killOpenCrosshair,
        killInspectPID,
        killOpenProcessList,
        killOpenAnalytics24h,
        killOpenStartupItems,
        pulseToggleHUD,
        pulseOpenThermalsPower,
        pulseOpenCPUHistory,
        pulseOpenDiskActivity,
        musicTogglePlayPause,
        musicNextTrack,
        musicPreviousTrack,
        musicToggleShuffle,
        mixerMuteAll,
        mixerUnmuteAll,
        mixerResetVolumes,
        focusToggleShield,
        focusSyncProjectRules,
        focusPauseSession,
        focusResumeSession,
        focusStopSession,
        focusSkipBreak,
        focusToggleDoNotDisturb,
        focusLogDistraction,
        focusStartTaskSession,
        focusShowTimerOverlay,
        focusStartBreak,
        taskCompleteTask,
        taskRefreshFromFocus,
        taskQuickAdd,
        taskShowTodayOverlay,
        taskOpenTask,
        taskOpenToday,
        taskOpenProjects,
        diskOpenSpaceMap,
        cleanQuickClean,
        cleanCleanFolder,
        cleanScanJunk,
        cleanOpenScanner,
        cleanOpenLargeFiles,
        batteryToggleLowPower,
        vpnToggleKillSwitch,
        vpnConnect,
        vpnDisconnect,
        vpnOpenServers,
        vpnOpenSettings,
        firewallBlockApp,
        firewallToggleFilter,
        firewallShowAlertsOverlay,
        firewallOpenRules,
        firewallOpenConnections,
        privacyNewIdentity,
        privacyToggleNetwork,
        privacyShowCircuitOverlay,
        privacyOpenDashboard,
        guardRunScan,
        netRunSpeedTest,
        netResetStats,
        netOpenConnections,
        dnsFlushCache,
        dnsOpenResolvers,
        wifiRescanNetworks,
        serverSecureSites,
        serverRestartServer,
        serverOpenSites,
        dbRunQuery,
        dbVacuumDatabase,
        dbReconnectAll,
        dbOpenBrowser,
        dbOpenQueryEditor,
        sheetsRunSQL,
        sheetsExportCSV,
        sheetsOpenWorkbook,
        sheetsOpenRecent,
        gitRefreshRepository,
        gitFetchAll,
        gitPullAll,
        gitOpenRepository,
        gitOpenChanges,
        gitOpenHistory,
        gitOpenBranches,
        flowRunWorkflow,
        flowStopAll,
        flowPauseAll,
        flowOpenEditor,
        flowOpenRuns,
        terminalOpenProfile,
        terminalOpenNewWindow,
        vmStartMachine,
        vmStopMachine,
        vmSnapshotMachine,
        vmListMachines,
        vmShowConsoleOverlay,
        vmOpenLibrary,
        vmOpenMachineSettings,
        containersRestartContainer,
        containersPruneImages,
        containersOpenDashboard,
        containersOpenLogs,
        backupRunPlan,
        backupVerifyLatest,
        backupPauseAll,
        backupShowProgressOverlay,
        backupOpenPlans,
        backupOpenRestore,
        backupOpenHistory,
        rescueScanSnapshots,
        rescueCancelScan,
        rescueOpenRecovery,
        searchQuickSearch,
        searchRebuildIndex,
        searchFindDuplicates,
        searchShowSpotlightOverlay,
        searchOpenResults,
        searchOpenIndexSettings,
        downloadAddURL,
        downloadPauseAll,
        downloadResumeAll,
        downloadOpenQueue,
        photosUpscaleImage,
        photosRemoveBackground,
        photosImportCamera,
        photosOpenLibrary,
        photosOpenEditor,
        podcastRefreshFeeds,
        videoOpenLibrary,
        screenCastToggleRecording,
        readerSaveLink,
        readerSyncQueue,
        readerOpenQueue,
        clipboardCopyText,
        askAskQuestion,
        askSummarizeClipboard,
        askShowQuickPrompt,
        askOpenChat,
        askOpenHistory,
        doctorRunDoctor,
        doctorExportReport,
        doctorCheckDisk,
        doctorOpenReport,
        doctorOpenHardware,
        doctorOpenHistory,
        archiveExtractArchive,
        vaultLockAll,
        updateCheckAll,
        logsOpenViewer,
        syncSyncFolder,
    };
    static constexpr int count = 157;

    constexpr TanuSuiteCommandKind(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    std::string_view rawValue() const;
    // The application whose product word begins the raw value.
    TanuSuiteApp targetApp() const;
    TanuSuiteCommandExecutionStyle executionStyle() const;
    bool isHeadlessFeature() const { return executionStyle() == TanuSuiteCommandExecutionStyle::headlessFeature; }

    static const std::array<TanuSuiteCommandKind, count>& allCases();
    // Exact, case-sensitive match of a raw value.
    static std::optional<TanuSuiteCommandKind> fromRawValue(std::string_view raw);
    // The raw value as a JSON string; decoding throws platform::JsonError for any other value.
    platform::Json toJson() const;
    static TanuSuiteCommandKind fromJson(const platform::Json& json);

  private:
    Case value_;
};

} // namespace tanu::kit

template <> struct std::hash<tanu::kit::TanuSuiteCommandKind> {
    std::size_t operator()(tanu::kit::TanuSuiteCommandKind kind) const noexcept
    {
        return std::hash<std::string_view>()(kind.rawValue());
    }
};
