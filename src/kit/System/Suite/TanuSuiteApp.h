#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// The sibling applications of the suite, in their fixed declaration order.
// Every cross-application feature names its partner through this registry.
//
// On the desktop an application is
// - installed when its desktop entry "<bundleIdentifier>.desktop" is in the
//   "applications" folder of an XDG data folder (the user's first);
// - running when its bundle identifier is owned as a name on the session bus,
//   else when a process of the user carries its raw value as its name;
// - started through its desktop entry.
class TanuSuiteApp {
  public:
    enum Case : std::uint8_t {
        tanuKill,
        rodaZAZ,
        tanuPulse,
        tanuDisk,
        tanuClean,
        tanuBattery,
        tanuFocus,
        tanuTask,
        tanuVPN,
        tanuFirewall,
        tanuPrivacy,
        tanuGuard,
        tanuNet,
        tanuDNS,
        tanuWifi,
        tanuServer,
        tanuDB,
        tanuSheets,
        tanuGit,
        tanuFlow,
        tanuTerminal,
        tanuVM,
        tanuContainers,
        tanuBackup,
        tanuRescue,
        tanuSearch,
        tanuDownload,
        tanuMusic,
        tanuPhotos,
        tanuMixer,
        tanuPodcast,
        tanuRadio,
        tanuVideo,
        tanuScreenCast,
        tanuReader,
        tanuClipboard,
        tanuAsk,
        tanuDoctor,
        tanuArchive,
        tanuVault,
        tanuUpdate,
        tanuLogs,
        tanuSync,
        tanuSpeed,
        tanuThermal,
        tanuFan,
        tanuUSB,
        tanuBluetooth,
        tanuPrinter,
        tanuKeys,
        tanuUninstall,
        tanuDisplay,
        tanuHotkeys,
    };
    static constexpr int count = 53;

    constexpr TanuSuiteApp(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // The product name, as "RodaZAZ"; also the identifier.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // The raw value lower-cased (independent of the C locale), as "rodazaz":
    // the stem of the application's file and notification names.
    std::string lowercasedRawValue() const;
    // "com.tanuforge." followed by the lower-cased raw value; also the
    // application's bus name and the name of its desktop entry.
    std::string bundleIdentifier() const;
    // The application's symbol; two applications share one.
    std::string_view symbolName() const;

    static const std::array<TanuSuiteApp, count>& allCases();
    // Exact, case-sensitive match of a raw value.
    static std::optional<TanuSuiteApp> fromRawValue(std::string_view raw);
    // The raw value as a JSON string; decoding throws platform::JsonError for any other value.
    platform::Json toJson() const;
    static TanuSuiteApp fromJson(const platform::Json& json);

    // The installed desktop entry, or none.
    std::optional<std::filesystem::path> installedURL() const;
    bool isInstalled() const { return installedURL().has_value(); }
    // Read anew on every call; nothing is cached.
    bool isRunning() const;
    // The user's processes whose argv[0] file name or kernel name is the raw
    // value, compared ignoring case.
    std::vector<int> runningProcessIDs() const;
    // Brings a running instance forward (the desktop's application interface
    // on its bus name; for one that runs only as a process, its window through
    // the window manager) or starts the installed one; never a second
    // instance. True when an activation or a start was issued, not when it has
    // finished; false for a process whose window cannot be brought forward
    // (none, or a display that does not allow it).
    bool launch() const;

    // The file names of the application's command-line tool, in search order.
    std::vector<std::string> cliBinaryNames() const;
    // The first executable tool file: the extra folders, then the installed
    // application's own folders, ~/.local/bin, then the executable locator.
    std::optional<std::filesystem::path>
    cliExecutableURL(const std::vector<std::filesystem::path>& extraSearchDirectories = {}) const;
    // Searches the disk on every read.
    bool isCLIAvailable() const { return cliExecutableURL().has_value(); }

  private:
    Case value_;
};

} // namespace tanu::kit

template <> struct std::hash<tanu::kit::TanuSuiteApp> {
    std::size_t operator()(tanu::kit::TanuSuiteApp app) const noexcept
    {
        return std::hash<std::string_view>()(app.rawValue());
    }
};
