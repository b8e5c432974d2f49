#pragma once

#include "kit/System/Permissions/TanuCodeSignatureStatus.h"
#include "kit/System/Permissions/TanuProtectedFolderCategory.h"
#include "kit/System/Permissions/TanuSystemPermissionKind.h"
#include "platform/workspace/Workspace.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// Privacy permissions and the folders a directory walk leaves alone. Linux
// has no privacy database, so each answer is what the system can tell:
// - accessibility and screen recording: an X11 session lets every program
//   read the screen and send input to other windows (granted); under Wayland
//   no program may, except a screen capture the desktop portal keeps allowed
//   (its permission store's "screenshot" entry);
// - full disk access: the home folder can be opened, and a Flatpak sandbox
//   (if any) shares it;
// - code signatures: Linux programs carry none the system checks: an
//   existing program is unsigned, a missing one unknown;
// - protected folders: the desktop's own places: the Desktop, Documents and
//   Downloads folders of the home folder's user-dirs.dirs (default ~/Desktop,
//   ~/Documents, ~/Downloads), the trash (~/.local/share/Trash), the
//   programs' data folder (~/.local/share, the "Library") and the private data
//   of mail, calendars, contacts, browsers, accounts, keyrings and sandboxed
//   programs (the trap folders below).
// Every operation may be called from any thread.
class TanuPermissionCenter {
  public:
    TanuPermissionCenter() = delete;

    // `prompt` has no effect: no Linux desktop asks for this permission.
    static bool isAccessibilityGranted(bool prompt);
    static bool isScreenRecordingGranted();
    // `includeSystemTCCProbe` has no effect: Linux keeps no system-wide privacy database.
    static bool isFullDiskAccessGranted(const std::string& homeDirectory, bool includeSystemTCCProbe);

    static TanuCodeSignatureStatus codeSignatureStatus(const std::filesystem::path& program);
    // Trimmed; "certificate root", "certificate leaf" or "anchor apple" (any
    // letter case) → certificate; else "cdhash" → code hash; else unknown.
    static TanuCodeSignatureStatus classifyCodeRequirement(std::string_view requirement);

    static std::optional<TanuProtectedFolderCategory> classifyProtectedFolder(const std::string& path,
                                                                              const std::string& homeDirectory);
    static bool shouldSkipSubdirectoryToAvoidTCCPrompts(const std::string& path, const std::string& explicitRootPath,
                                                        bool hasFullDiskAccess, const std::string& homeDirectory);

    // Opens the desktop settings' panel of the permission (GNOME Settings);
    // the outcome is ignored.
    static void
    openSystemSettings(TanuSystemPermissionKind kind,
                       const platform::Workspace::Launcher& launcher = platform::Workspace::systemLauncher());

    // The 20 kinds of private data whose folders a walk leaves alone, by
    // their names in the suite's list, in order.
    static const std::vector<std::string>& tccTrapLibrarySubpaths();
    // Where the kind of data lives on Linux, relative to the home folder
    // (none for data that has no Linux counterpart).
    static std::vector<std::string> linuxPlaces(std::string_view trapSubpath);
    // The programs' data folder that stands for the Library: ~/.local/share.
    static constexpr const char* libraryRelativePath = ".local/share";

    // "~" expanded, absolute, standardized, without a trailing "/".
    static std::string normalizedPath(const std::string& path);
};

} // namespace tanu::kit
