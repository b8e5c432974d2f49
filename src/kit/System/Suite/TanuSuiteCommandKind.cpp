/*
 * Keeps the fixed properties of the suite's command kinds in one constant table and answers
 * questions about a kind from it. A kind's value_ is the index of its row, so its raw text, target
 * application and execution style each take one array read. The way back starts from text:
 * fromRawValue searches the list of all kinds by raw value, and fromJson uses it to decode a kind.
 * That list is generated from the numbers 0 to count - 1 and not written out by hand. Nothing here
 * changes at run time, so the calls need no lock and no order.
 */
#include "kit/System/Suite/TanuSuiteCommandKind.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"

#include <utility>

namespace tanu::kit {

namespace {

// What is fixed for one kind. The row does not say which kind it belongs to; only its position in
// the table does, so two swapped rows still compile. The rows fill these members by position as
// well, so a member added anywhere but at the end means editing each row.
struct KindRow {
    // Written into envelopes and looked up again by the receiver, so it is a format shared with
    // the sibling applications: once it is changed, an envelope with the old text names an unknown
    // kind and is refused. It must be unique, because one text can lead back to only one kind, and
    // not null, because rawValue() makes a string_view from it by measuring its length.
    const char* rawValue;
    // Stated for each row because the prefix of the raw text does not always give it: the "ram"
    // kinds belong to rodaZAZ, while "diskOpenSpaceMap" belongs to tanuDisk.
    TanuSuiteApp app;
    // Picks the route in the command bus. A headlessFeature kind goes to the target's tool, then
    // to the mailbox of a running target; the other two styles use the mailbox and may start the
    // target. Changing the style of a row therefore changes how the command is delivered.
    TanuSuiteCommandExecutionStyle style;
};

// Row n describes the kind with value n, so the rows must stand in the order of the enumerators of
// Case. Counting from 0, ramToggleHUD is row 4 and killAllFrozen row 7. A row inserted before
// killAllFrozen moves it to 8; unless its enumerator moves too, value 7 then yields the text,
// application and style of the inserted row. The size is count: more rows than that do not
// compile, and fewer would leave the last kinds without a text. A new kind has to reach Case,
// count and this table together.
constexpr KindRow rows[TanuSuiteCommandKind::count] = {
    {"ramSmartOffload", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"ramBalancedOffload", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"ramThawAll", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"ramFreezePID", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"ramToggleHUD", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"ramOpenDiskLab", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::openUI},
    {"ramOpenPools", TanuSuiteApp::rodaZAZ, TanuSuiteCommandExecutionStyle::openUI},
    {"killAllFrozen", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"killProcessTree", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"killToggleQuickHUD", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"killOpenCrosshair", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"killInspectPID", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::openUI},
    {"killOpenProcessList", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::openUI},
    {"killOpenAnalytics24h", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::openUI},
    {"killOpenStartupItems", TanuSuiteApp::tanuKill, TanuSuiteCommandExecutionStyle::openUI},
    {"pulseToggleHUD", TanuSuiteApp::tanuPulse, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"pulseOpenThermalsPower", TanuSuiteApp::tanuPulse, TanuSuiteCommandExecutionStyle::openUI},
    {"pulseOpenCPUHistory", TanuSuiteApp::tanuPulse, TanuSuiteCommandExecutionStyle::openUI},
    {"pulseOpenDiskActivity", TanuSuiteApp::tanuPulse, TanuSuiteCommandExecutionStyle::openUI},
    {"musicTogglePlayPause", TanuSuiteApp::tanuMusic, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"musicNextTrack", TanuSuiteApp::tanuMusic, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"musicPreviousTrack", TanuSuiteApp::tanuMusic, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"musicToggleShuffle", TanuSuiteApp::tanuMusic, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"mixerMuteAll", TanuSuiteApp::tanuMixer, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"mixerUnmuteAll", TanuSuiteApp::tanuMixer, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"mixerResetVolumes", TanuSuiteApp::tanuMixer, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusToggleShield", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusSyncProjectRules", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusPauseSession", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusResumeSession", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusStopSession", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusSkipBreak", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusToggleDoNotDisturb", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusLogDistraction", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"focusStartTaskSession", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"focusShowTimerOverlay", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"focusStartBreak", TanuSuiteApp::tanuFocus, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"taskCompleteTask", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"taskRefreshFromFocus", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"taskQuickAdd", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"taskShowTodayOverlay", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"taskOpenTask", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::openUI},
    {"taskOpenToday", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::openUI},
    {"taskOpenProjects", TanuSuiteApp::tanuTask, TanuSuiteCommandExecutionStyle::openUI},
    {"diskOpenSpaceMap", TanuSuiteApp::tanuDisk, TanuSuiteCommandExecutionStyle::openUI},
    {"cleanQuickClean", TanuSuiteApp::tanuClean, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"cleanCleanFolder", TanuSuiteApp::tanuClean, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"cleanScanJunk", TanuSuiteApp::tanuClean, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"cleanOpenScanner", TanuSuiteApp::tanuClean, TanuSuiteCommandExecutionStyle::openUI},
    {"cleanOpenLargeFiles", TanuSuiteApp::tanuClean, TanuSuiteCommandExecutionStyle::openUI},
    {"batteryToggleLowPower", TanuSuiteApp::tanuBattery, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vpnToggleKillSwitch", TanuSuiteApp::tanuVPN, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vpnConnect", TanuSuiteApp::tanuVPN, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vpnDisconnect", TanuSuiteApp::tanuVPN, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vpnOpenServers", TanuSuiteApp::tanuVPN, TanuSuiteCommandExecutionStyle::openUI},
    {"vpnOpenSettings", TanuSuiteApp::tanuVPN, TanuSuiteCommandExecutionStyle::openUI},
    {"firewallBlockApp", TanuSuiteApp::tanuFirewall, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"firewallToggleFilter", TanuSuiteApp::tanuFirewall, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"firewallShowAlertsOverlay", TanuSuiteApp::tanuFirewall, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"firewallOpenRules", TanuSuiteApp::tanuFirewall, TanuSuiteCommandExecutionStyle::openUI},
    {"firewallOpenConnections", TanuSuiteApp::tanuFirewall, TanuSuiteCommandExecutionStyle::openUI},
    {"privacyNewIdentity", TanuSuiteApp::tanuPrivacy, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"privacyToggleNetwork", TanuSuiteApp::tanuPrivacy, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"privacyShowCircuitOverlay", TanuSuiteApp::tanuPrivacy, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"privacyOpenDashboard", TanuSuiteApp::tanuPrivacy, TanuSuiteCommandExecutionStyle::openUI},
    {"guardRunScan", TanuSuiteApp::tanuGuard, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"netRunSpeedTest", TanuSuiteApp::tanuNet, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"netResetStats", TanuSuiteApp::tanuNet, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"netOpenConnections", TanuSuiteApp::tanuNet, TanuSuiteCommandExecutionStyle::openUI},
    {"dnsFlushCache", TanuSuiteApp::tanuDNS, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"dnsOpenResolvers", TanuSuiteApp::tanuDNS, TanuSuiteCommandExecutionStyle::openUI},
    {"wifiRescanNetworks", TanuSuiteApp::tanuWifi, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"serverSecureSites", TanuSuiteApp::tanuServer, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"serverRestartServer", TanuSuiteApp::tanuServer, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"serverOpenSites", TanuSuiteApp::tanuServer, TanuSuiteCommandExecutionStyle::openUI},
    {"dbRunQuery", TanuSuiteApp::tanuDB, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"dbVacuumDatabase", TanuSuiteApp::tanuDB, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"dbReconnectAll", TanuSuiteApp::tanuDB, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"dbOpenBrowser", TanuSuiteApp::tanuDB, TanuSuiteCommandExecutionStyle::openUI},
    {"dbOpenQueryEditor", TanuSuiteApp::tanuDB, TanuSuiteCommandExecutionStyle::openUI},
    {"sheetsRunSQL", TanuSuiteApp::tanuSheets, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"sheetsExportCSV", TanuSuiteApp::tanuSheets, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"sheetsOpenWorkbook", TanuSuiteApp::tanuSheets, TanuSuiteCommandExecutionStyle::openUI},
    {"sheetsOpenRecent", TanuSuiteApp::tanuSheets, TanuSuiteCommandExecutionStyle::openUI},
    {"gitRefreshRepository", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"gitFetchAll", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"gitPullAll", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"gitOpenRepository", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::openUI},
    {"gitOpenChanges", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::openUI},
    {"gitOpenHistory", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::openUI},
    {"gitOpenBranches", TanuSuiteApp::tanuGit, TanuSuiteCommandExecutionStyle::openUI},
    {"flowRunWorkflow", TanuSuiteApp::tanuFlow, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"flowStopAll", TanuSuiteApp::tanuFlow, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"flowPauseAll", TanuSuiteApp::tanuFlow, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"flowOpenEditor", TanuSuiteApp::tanuFlow, TanuSuiteCommandExecutionStyle::openUI},
    {"flowOpenRuns", TanuSuiteApp::tanuFlow, TanuSuiteCommandExecutionStyle::openUI},
    {"terminalOpenProfile", TanuSuiteApp::tanuTerminal, TanuSuiteCommandExecutionStyle::openUI},
    {"terminalOpenNewWindow", TanuSuiteApp::tanuTerminal, TanuSuiteCommandExecutionStyle::openUI},
    {"vmStartMachine", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vmStopMachine", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vmSnapshotMachine", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vmListMachines", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vmShowConsoleOverlay", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"vmOpenLibrary", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::openUI},
    {"vmOpenMachineSettings", TanuSuiteApp::tanuVM, TanuSuiteCommandExecutionStyle::openUI},
    {"containersRestartContainer", TanuSuiteApp::tanuContainers, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"containersPruneImages", TanuSuiteApp::tanuContainers, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"containersOpenDashboard", TanuSuiteApp::tanuContainers, TanuSuiteCommandExecutionStyle::openUI},
    {"containersOpenLogs", TanuSuiteApp::tanuContainers, TanuSuiteCommandExecutionStyle::openUI},
    {"backupRunPlan", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"backupVerifyLatest", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"backupPauseAll", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"backupShowProgressOverlay", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"backupOpenPlans", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::openUI},
    {"backupOpenRestore", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::openUI},
    {"backupOpenHistory", TanuSuiteApp::tanuBackup, TanuSuiteCommandExecutionStyle::openUI},
    {"rescueScanSnapshots", TanuSuiteApp::tanuRescue, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"rescueCancelScan", TanuSuiteApp::tanuRescue, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"rescueOpenRecovery", TanuSuiteApp::tanuRescue, TanuSuiteCommandExecutionStyle::openUI},
    {"searchQuickSearch", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"searchRebuildIndex", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"searchFindDuplicates", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"searchShowSpotlightOverlay", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"searchOpenResults", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::openUI},
    {"searchOpenIndexSettings", TanuSuiteApp::tanuSearch, TanuSuiteCommandExecutionStyle::openUI},
    {"downloadAddURL", TanuSuiteApp::tanuDownload, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"downloadPauseAll", TanuSuiteApp::tanuDownload, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"downloadResumeAll", TanuSuiteApp::tanuDownload, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"downloadOpenQueue", TanuSuiteApp::tanuDownload, TanuSuiteCommandExecutionStyle::openUI},
    {"photosUpscaleImage", TanuSuiteApp::tanuPhotos, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"photosRemoveBackground", TanuSuiteApp::tanuPhotos, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"photosImportCamera", TanuSuiteApp::tanuPhotos, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"photosOpenLibrary", TanuSuiteApp::tanuPhotos, TanuSuiteCommandExecutionStyle::openUI},
    {"photosOpenEditor", TanuSuiteApp::tanuPhotos, TanuSuiteCommandExecutionStyle::openUI},
    {"podcastRefreshFeeds", TanuSuiteApp::tanuPodcast, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"videoOpenLibrary", TanuSuiteApp::tanuVideo, TanuSuiteCommandExecutionStyle::openUI},
    {"screenCastToggleRecording", TanuSuiteApp::tanuScreenCast, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"readerSaveLink", TanuSuiteApp::tanuReader, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"readerSyncQueue", TanuSuiteApp::tanuReader, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"readerOpenQueue", TanuSuiteApp::tanuReader, TanuSuiteCommandExecutionStyle::openUI},
    {"clipboardCopyText", TanuSuiteApp::tanuClipboard, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"askAskQuestion", TanuSuiteApp::tanuAsk, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"askSummarizeClipboard", TanuSuiteApp::tanuAsk, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"askShowQuickPrompt", TanuSuiteApp::tanuAsk, TanuSuiteCommandExecutionStyle::overlayOrMiniUI},
    {"askOpenChat", TanuSuiteApp::tanuAsk, TanuSuiteCommandExecutionStyle::openUI},
    {"askOpenHistory", TanuSuiteApp::tanuAsk, TanuSuiteCommandExecutionStyle::openUI},
    {"doctorRunDoctor", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"doctorExportReport", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"doctorCheckDisk", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"doctorOpenReport", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::openUI},
    {"doctorOpenHardware", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::openUI},
    {"doctorOpenHistory", TanuSuiteApp::tanuDoctor, TanuSuiteCommandExecutionStyle::openUI},
    {"archiveExtractArchive", TanuSuiteApp::tanuArchive, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"vaultLockAll", TanuSuiteApp::tanuVault, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"updateCheckAll", TanuSuiteApp::tanuUpdate, TanuSuiteCommandExecutionStyle::headlessFeature},
    {"logsOpenViewer", TanuSuiteApp::tanuLogs, TanuSuiteCommandExecutionStyle::openUI},
    {"syncSyncFolder", TanuSuiteApp::tanuSync, TanuSuiteCommandExecutionStyle::headlessFeature},
};

template <std::size_t... I>
constexpr std::array<TanuSuiteCommandKind, sizeof...(I)> everyKind(std::index_sequence<I...>)
{
    // Expands to one element per index, in rising order, so element n is the kind with value n and
    // matches row n. The cast presumes that the enumerators of Case run from 0 without gaps; with
    // a gap, some element would stand for no enumerator.
    return {TanuSuiteCommandKind(static_cast<TanuSuiteCommandKind::Case>(I))...};
}

} // namespace

// Reads the text from the row. The view points into a string literal, which lives as long as the
// program, so a caller may keep it after the kind itself is gone. For value 4 it is
// "ramToggleHUD".
std::string_view TanuSuiteCommandKind::rawValue() const
{
    return rows[value_].rawValue;
}

// Gives the application that the table assigns to the kind. An envelope carries a targetApp of its
// own: TanuSuiteCommandEnvelope::make stores the one its caller passes and does not ask here, so a
// sender that wants the assigned application has to pass this result.
TanuSuiteApp TanuSuiteCommandKind::targetApp() const
{
    return rows[value_].app;
}

// Gives the style by which the command bus chooses between tool and mailbox. It depends on the
// kind alone: ramFreezePID, row 3, is headlessFeature whatever process id or payload comes with
// it.
TanuSuiteCommandExecutionStyle TanuSuiteCommandKind::executionStyle() const
{
    return rows[value_].style;
}

// Lists the kinds in table order. The caller gets a reference to one shared constant array, which
// stays valid for the whole run, so it can be iterated or kept without a copy.
const std::array<TanuSuiteCommandKind, TanuSuiteCommandKind::count>& TanuSuiteCommandKind::allCases()
{
    // Computed at compile time, so the first call does no work and threads calling at once have no
    // initialisation to wait for. The sequence is made from count, so the list grows with it and
    // needs no edit for a new kind.
    static constexpr auto cases = everyKind(std::make_index_sequence<count>());
    return cases;
}

// Finds a kind by its raw text, the reverse of rawValue(). The candidates come from allCases(), so
// a new kind can be found as soon as it has its row and is included in count. A text that belongs
// to no kind gives an empty result, which leaves it to the caller to decide whether that is an
// error.
std::optional<TanuSuiteCommandKind> TanuSuiteCommandKind::fromRawValue(std::string_view raw)
{
    return caseWithRawValue(allCases(), raw);
}

// Codes the kind as its raw text and not as its number. The numbers can therefore shift when a
// kind is inserted, as long as Case and the table shift together, without changing the meaning of
// envelopes already written.
platform::Json TanuSuiteCommandKind::toJson() const
{
    return rawValue();
}

// Reads back what toJson wrote, using fromRawValue for the lookup. Where fromRawValue reports an
// unknown text with an empty result, this throws, because an envelope without a known kind cannot
// be carried out; TanuSuiteCommandEnvelope::fromJson lets that error pass on to its own caller.
TanuSuiteCommandKind TanuSuiteCommandKind::fromJson(const platform::Json& json)
{
    // The type's name is passed as plain text, so renaming the type means changing this string by
    // hand.
    return decodeRawValue<TanuSuiteCommandKind>(json, fromRawValue, "TanuSuiteCommandKind");
}

} // namespace tanu::kit
