/*
 * Maps each suite application to its names, its symbol and its traces on the desktop. A value is
 * just an index into one constant table, and the bundle identifier, bus name, desktop entry and
 * tool names are all derived from the raw value found there. Finding, starting and detecting an
 * application build on those derived names and ask the desktop anew on each call. The tool search
 * reuses installedURL to reach the folders beside an installed application.
 */
#include "kit/System/Suite/TanuSuiteApp.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"
#include "kit/System/Process/TanuBinaryLocator.h"
#include "platform/bundle/Bundle.h"
#include "platform/notify/SessionBus.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"
#include "platform/workspace/DesktopApplications.h"
#include "platform/workspace/ProcessWindows.h"

#include <utility>

namespace tanu::kit {

namespace {

// Both pointers refer to string literals, so the views handed out by rawValue and symbolName stay
// valid for the whole run.
struct AppRow {
    const char* rawValue;
    const char* symbolName;
};

// Indexed by the enum value, so the rows must keep the order of TanuSuiteApp::Case. A row inserted
// in one place only would shift the names of all applications after it.
constexpr AppRow rows[TanuSuiteApp::count] = {
    {"TanuKill", "xmark.octagon.fill"},
    {"RodaZAZ", "memorychip.fill"},
    {"TanuPulse", "waveform.path.ecg"},
    {"TanuDisk", "internaldrive.fill"},
    {"TanuClean", "sparkles"},
    {"TanuBattery", "battery.100percent.bolt"},
    {"TanuFocus", "timer"},
    {"TanuTask", "checklist.checked"},
    {"TanuVPN", "lock.shield.fill"},
    {"TanuFirewall", "checkmark.shield.fill"},
    {"TanuPrivacy", "eye.slash.fill"},
    {"TanuGuard", "checkmark.shield.fill"},
    {"TanuNet", "network"},
    {"TanuDNS", "globe"},
    {"TanuWifi", "wifi"},
    {"TanuServer", "server.rack"},
    {"TanuDB", "cylinder.split.1x2.fill"},
    {"TanuSheets", "tablecells.fill"},
    {"TanuGit", "arrow.triangle.branch"},
    {"TanuFlow", "flowchart.fill"},
    {"TanuTerminal", "terminal.fill"},
    {"TanuVM", "desktopcomputer"},
    {"TanuContainers", "shippingbox.fill"},
    {"TanuBackup", "clock.arrow.circlepath"},
    {"TanuRescue", "lifepreserver.fill"},
    {"TanuSearch", "magnifyingglass"},
    {"TanuDownload", "arrow.down.circle.fill"},
    {"TanuMusic", "music.note.list"},
    {"TanuPhotos", "photo.on.rectangle.angled"},
    {"TanuMixer", "slider.horizontal.3"},
    {"TanuPodcast", "mic.fill"},
    {"TanuRadio", "dot.radiowaves.left.and.right"},
    {"TanuVideo", "film.fill"},
    {"TanuScreenCast", "record.circle"},
    {"TanuReader", "bookmark.fill"},
    {"TanuClipboard", "doc.on.clipboard.fill"},
    {"TanuAsk", "bubble.left.and.bubble.right.fill"},
    {"TanuDoctor", "stethoscope"},
    {"TanuArchive", "archivebox.fill"},
    {"TanuVault", "lock.rectangle.stack.fill"},
    {"TanuUpdate", "arrow.triangle.2.circlepath"},
    {"TanuLogs", "doc.text.magnifyingglass"},
    {"TanuSync", "arrow.triangle.2.circlepath.circle.fill"},
    {"TanuSpeed", "speedometer"},
    {"TanuThermal", "thermometer.medium"},
    {"TanuFan", "fanblades.fill"},
    {"TanuUSB", "cable.connector"},
    {"TanuBluetooth", "antenna.radiowaves.left.and.right"},
    {"TanuPrinter", "printer.fill"},
    {"TanuKeys", "key.fill"},
    {"TanuUninstall", "trash.fill"},
    {"TanuDisplay", "display"},
    {"TanuHotkeys", "keyboard.fill"},
};

} // namespace

std::string_view TanuSuiteApp::rawValue() const
{
    return rows[value_].rawValue;
}

std::string TanuSuiteApp::lowercasedRawValue() const
{
    return platform::unicode::lowercased(rawValue());
}

// Yields "com.tanuforge.rodazaz" for RodaZAZ. Changing the format changes which bus name and
// desktop entry are looked for.
std::string TanuSuiteApp::bundleIdentifier() const
{
    return "com.tanuforge." + lowercasedRawValue();
}

std::string_view TanuSuiteApp::symbolName() const
{
    return rows[value_].symbolName;
}

namespace {
// TanuSuiteApp has no default constructor, so the array cannot be created first and filled in a
// loop; the index pack 0 to count - 1 builds every element in place.
template <std::size_t... I> constexpr std::array<TanuSuiteApp, sizeof...(I)> everyApp(std::index_sequence<I...>)
{
    return {TanuSuiteApp(static_cast<TanuSuiteApp::Case>(I))...};
}
} // namespace

// The array is a static constant, so the returned reference stays valid.
const std::array<TanuSuiteApp, TanuSuiteApp::count>& TanuSuiteApp::allCases()
{
    static constexpr auto cases = everyApp(std::make_index_sequence<count>());
    return cases;
}

std::optional<TanuSuiteApp> TanuSuiteApp::fromRawValue(std::string_view raw)
{
    return caseWithRawValue(allCases(), raw);
}

platform::Json TanuSuiteApp::toJson() const
{
    return rawValue();
}

// Uses the same exact match as fromRawValue, so "rodazaz" is not accepted for "RodaZAZ".
TanuSuiteApp TanuSuiteApp::fromJson(const platform::Json& json)
{
    return decodeRawValue<TanuSuiteApp>(json, fromRawValue, "TanuSuiteApp");
}

std::optional<std::filesystem::path> TanuSuiteApp::installedURL() const
{
    return platform::desktop::findDesktopEntry(bundleIdentifier());
}

namespace {

// The bus name of a running instance, compared ignoring case.
std::optional<std::string> ownedBusName(const TanuSuiteApp& app)
{
    const std::string wanted = app.bundleIdentifier();
    for (const auto& name : platform::SessionBus::ownedNames())
        if (platform::unicode::equalsCaseInsensitive(name, wanted))
            return name;
    return std::nullopt;
}

} // namespace

std::vector<int> TanuSuiteApp::runningProcessIDs() const
{
    std::vector<int> pids;
    // A process that matches by both names is still listed once, since one condition covers the
    // two.
    for (const auto& process : platform::desktop::userProcesses())
        if (platform::unicode::equalsCaseInsensitive(process.programName, rawValue()) ||
            platform::unicode::equalsCaseInsensitive(process.command, rawValue()))
            pids.push_back(process.pid);
    return pids;
}

bool TanuSuiteApp::isRunning() const
{
    // The processes are scanned only when no bus name is owned.
    return ownedBusName(*this).has_value() || !runningProcessIDs().empty();
}

// Tries the bus name, then a running process, then the desktop entry. The order keeps a second
// instance from being started while one is found running.
bool TanuSuiteApp::launch() const
{
    if (auto name = ownedBusName(*this)) {
        // Uses the name as the bus spells it, which may differ in case from bundleIdentifier().
        platform::SessionBus::activateApplication(*name);
        return true;
    }
    // A process without a bus name is asked forward through its window; it
    // is running, so no second instance is started either way.
    if (auto pids = runningProcessIDs(); !pids.empty())
        return platform::desktop::activateWindowOfProcesses(pids);
    auto entry = installedURL();
    return entry && platform::desktop::launchDesktopEntry(*entry);
}

// The order decides which tool wins within one folder. RodaZAZ gives "rodazaz-cli", then
// "rodazaz"; TanuVM tries the plain name first.
std::vector<std::string> TanuSuiteApp::cliBinaryNames() const
{
    const std::string lower = lowercasedRawValue();
    switch (value_) {
    case tanuVM:
        return {lower, lower + "-cli"};
    case tanuDownload:
        return {"tanudl", lower + "-cli", lower};
    default:
        return {lower + "-cli", lower};
    }
}

// Collects the candidate paths in order of rank and then returns the first that is an executable
// file. The folder outranks the name: every name is tried in one folder before the next folder is
// considered.
std::optional<std::filesystem::path>
TanuSuiteApp::cliExecutableURL(const std::vector<std::filesystem::path>& extraSearchDirectories) const
{
    const auto names = cliBinaryNames();
    std::vector<std::filesystem::path> candidates;
    for (const auto& folder : extraSearchDirectories)
        for (const auto& name : names)
            candidates.push_back(folder / name);
    if (auto entry = installedURL()) {
        // <prefix>/share/applications/<id>.desktop: the application's own
        // folders below the same prefix.
        const auto prefix = entry->parent_path().parent_path().parent_path();
        // For /usr/share/applications/com.tanuforge.tanuvm.desktop the prefix is /usr, and the
        // first candidate is /usr/libexec/tanuvm/tanuvm.
        const std::string lower = lowercasedRawValue();
        for (const auto& place : {prefix / "libexec" / lower, prefix / "lib" / lower, prefix / "bin"})
            for (const auto& name : names)
                candidates.push_back(place / name);
    }
    for (const auto& name : names)
        candidates.push_back(platform::paths::homeDirectory() / ".local/bin" / name);
    for (const auto& candidate : candidates)
        if (TanuBinaryLocator::isExecutableFile(candidate))
            return candidate;
    // Reached when no candidate fits; the locator then gets each name in turn, along with the main
    // bundle.
    const auto bundle = platform::Bundle::main();
    for (const auto& name : names)
        if (auto found = TanuBinaryLocator::locate(name, &bundle))
            return found;
    return std::nullopt;
}

} // namespace tanu::kit
