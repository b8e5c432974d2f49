#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tanu::kit {

// One product of the suite. The declaration order is fixed: positions 0–34 are
// the productivity family, 35–51 the media family (the PDF studio, `tanuPDF`,
// is 42) and 52–90 the system-and-network family of the emblem artwork.
class TanuAppIdentity {
  public:
    enum Case : uint8_t {
        // Productivity.
        tanuTask,
        noteWeave,
        ledgerly,
        paperWing,
        inkHaven,
        mindLoom,
        tanuFocus,
        tanuCalendar,
        tanuMail,
        tanuContacts,
        tanuSheets,
        tanuSlides,
        tanuWrite,
        tanuMindMap,
        tanuKanban,
        tanuTimeTrack,
        tanuHabits,
        tanuJournal,
        tanuClipboard,
        tanuSnippets,
        tanuLauncher,
        tanuTranslate,
        tanuDictionary,
        tanuFlashcards,
        tanuInvoice,
        tanuBudget,
        tanuForms,
        tanuWhiteboard,
        tanuOutline,
        tanuReminders,
        tanuCalc,
        tanuClock,
        tanuWeather,
        tanuMeet,
        tanuChat,
        // Media.
        tanuMusic,
        tanuMixer,
        tanuPodcast,
        tanuScreenCast,
        tanuPhotos,
        tanuVideo,
        tanuCamera,
        tanuPDF,
        tanuDraw,
        tanuPalette,
        tanuFonts,
        tanuIcons,
        tanuRadio,
        tanuVoice,
        tanuReader,
        tanuAnimate,
        tanuSubtitles,
        // System and network.
        tanuKill,
        tanuPulse,
        tanuMemory,
        tanuDisk,
        tanuClean,
        tanuBattery,
        tanuNet,
        quillscope,
        tanuDisplay,
        tanuVPN,
        tanuFirewall,
        tanuWifi,
        tanuGuard,
        tanuBackup,
        tanuSync,
        tanuCloud,
        tanuTerminal,
        tanuServer,
        tanuPorts,
        tanuDNS,
        tanuKeys,
        tanuPrivacy,
        tanuUpdate,
        tanuLogs,
        tanuThermal,
        tanuFan,
        tanuUSB,
        tanuBluetooth,
        tanuPrinter,
        tanuArchive,
        tanuVault,
        tanuSpeed,
        tanuMesh,
        tanuGit,
        tanuContainers,
        tanuHotkeys,
        tanuWindows,
        tanuSearch,
        tanuUninstall,
    };
    static constexpr int count = 91;

    // The agent browser's older name.
    static constexpr Case duvaDuzoviz = quillscope;

    constexpr TanuAppIdentity(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // The case name in lower case ("tanupdf").
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // 0-based place in the declaration order.
    constexpr int position() const { return value_; }

    static const std::array<TanuAppIdentity, count>& allCases();
    // Exact, case-sensitive match of a raw value.
    static std::optional<TanuAppIdentity> fromRawValue(std::string_view raw);
    // The raw value as a JSON string; decoding throws platform::JsonError for any other value.
    platform::Json toJson() const;
    static TanuAppIdentity fromJson(const platform::Json& json);
    // The product a bundle identifier, bundle, display or process name names:
    // its last non-empty dot-separated piece, lower-cased, letters, marks and
    // digits only, checked against the aliases first, then the raw values.
    static std::optional<TanuAppIdentity> resolve(std::string_view name);
    // The running program's product: the first of its bundle identifier,
    // display name, bundle name (from the Info.plist of its folder) and
    // executable name that resolves; read anew on every use.
    static std::optional<TanuAppIdentity> current();

  private:
    Case value_;
};

} // namespace tanu::kit
