#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the desktop session tells about the privacy of this program: the kind
// of display server (X11 lets every client read the screen and send input to
// other windows; Wayland lets none), the Flatpak sandbox it may run in, and
// the desktop portal's stored permissions; and the desktop's own settings.
namespace tanu::platform::desktop {

enum class SessionType { x11, wayland, none };
// WAYLAND_DISPLAY (or XDG_SESSION_TYPE=wayland) → Wayland; else DISPLAY → X11; else none.
SessionType sessionType();

// The Flatpak sandbox's description ("/.flatpak-info"), read from `infoFile`.
struct Sandbox {
    std::string applicationId;
    // The sandbox shares the user's home folder ("home" or "host" among its file systems).
    bool seesHome = false;
};
// None outside a sandbox (or for a file that is no sandbox description).
std::optional<Sandbox> sandbox(const std::filesystem::path& infoFile = "/.flatpak-info");

// The portal permission store's entry for this program (the sandbox's id,
// "" for a program outside a sandbox) in `table` / `id`: true only when it
// holds "yes", false when the store answers without one, none when no
// permission store answers on the session bus.
std::optional<bool> portalPermission(const std::string& table, const std::string& id);

// A text value of the desktop's settings (GSettings: `schema`, `key`), as
// the user's desktop stores it (its default when the user never set it).
// None when the schema or the key is not installed or the value is no text.
std::optional<std::string> settingText(const std::string& schema, const std::string& key);

} // namespace tanu::platform::desktop
