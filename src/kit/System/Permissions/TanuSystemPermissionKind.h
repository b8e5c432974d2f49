#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The privacy permissions the suite's programs ask for, each with the anchor
// of its settings page.
class TanuSystemPermissionKind {
  public:
    enum Case {
        accessibility,
        screenRecording,
        systemAudio,
        fullDiskAccess,
        filesAndFolders,
        automation,
        camera,
        microphone,
        localNetwork,
    };
    static constexpr int count = 9;

    constexpr TanuSystemPermissionKind(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // The case name, also the identifier.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    static std::optional<TanuSystemPermissionKind> fromRawValue(std::string_view raw);
    static const std::array<TanuSystemPermissionKind, count>& allCases();

    // "Privacy_Accessibility" …
    std::string_view anchor() const;
    // "settings://privacy?<anchor>": the address of the permission's page in
    // the desktop's settings (opened by TanuPermissionCenter::openSystemSettings).
    std::optional<std::string> settingsURL() const;
    // The desktop settings' panel that shows this permission ("camera",
    // "microphone"; the programs' permissions, "applications", for the rest).
    std::string_view settingsPanel() const;

  private:
    Case value_;
};

} // namespace tanu::kit
