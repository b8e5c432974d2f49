#include "kit/System/Permissions/TanuPermissionCenter.h"

#include "platform/paths/Paths.h"
#include "platform/system/DesktopSession.h"
#include "platform/unicode/Unicode.h"

#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::kit {

namespace desktop = platform::desktop;

namespace {

// The folder itself or anything inside it; everything is inside "/".
bool isUnder(const std::string& path, const std::string& folder)
{
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The home folder's Desktop, Documents and Downloads as its user-dirs.dirs
// names them ("$HOME/…" or absolute); a folder set to the home folder itself
// means the user has none.
struct UserFolders {
    std::optional<std::string> desktop, documents, downloads;
};

UserFolders userFolders(const std::string& home)
{
    std::map<std::string, std::string> named{{"XDG_DESKTOP_DIR", home + "/Desktop"},
                                             {"XDG_DOCUMENTS_DIR", home + "/Documents"},
                                             {"XDG_DOWNLOAD_DIR", home + "/Downloads"}};
    std::ifstream file(home + "/.config/user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        const auto equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (named.count(key) == 0 || value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        named[key] = TanuPermissionCenter::normalizedPath(value);
    }
    auto place = [&](const char* key) -> std::optional<std::string> {
        const std::string& value = named[key];
        return value == home ? std::nullopt : std::optional<std::string>(value);
    };
    return {place("XDG_DESKTOP_DIR"), place("XDG_DOCUMENTS_DIR"), place("XDG_DOWNLOAD_DIR")};
}

bool isLibraryBundle(const std::string& lowered)
{
    return endsWith(lowered, ".photoslibrary") || endsWith(lowered, ".musiclibrary") || endsWith(lowered, ".tvlibrary");
}

// Every trap folder of the home folder, in the list's order.
std::vector<std::string> trapFolders(const std::string& home)
{
    std::vector<std::string> folders;
    for (const auto& subpath : TanuPermissionCenter::tccTrapLibrarySubpaths()) {
        for (const auto& place : TanuPermissionCenter::linuxPlaces(subpath)) {
            folders.push_back(home + "/" + place);
        }
    }
    return folders;
}

bool opensAsFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

std::string TanuPermissionCenter::normalizedPath(const std::string& path)
{
    return platform::paths::absolutePath(platform::paths::expandTilde(path)).string();
}

const std::vector<std::string>& TanuPermissionCenter::tccTrapLibrarySubpaths()
{
    static const std::vector<std::string> subpaths{
        "Accounts",
        "Application Support/AddressBook",
        "Application Support/CallHistoryDB",
        "Application Support/MobileSync",
        "Application Support/com.apple.TCC",
        "Biome",
        "Calendars",
        "CloudStorage",
        "Contacts",
        "Containers",
        "Cookies",
        "Group Containers",
        "HomeKit",
        "Mail",
        "Messages",
        "Mobile Documents",
        "PersonalizationPortrait",
        "Reminders",
        "Safari",
        "Suggestions",
    };
    return subpaths;
}

std::vector<std::string> TanuPermissionCenter::linuxPlaces(std::string_view trapSubpath)
{
    static const std::map<std::string_view, std::vector<std::string>> places{
        {"Accounts", {".local/share/gnome-online-accounts", ".config/goa-1.0", ".local/share/keyrings"}},
        {"Application Support/AddressBook", {".local/share/evolution/addressbook"}},
        {"Application Support/com.apple.TCC", {".local/share/flatpak/db"}},
        {"Calendars", {".local/share/evolution/calendar"}},
        {"Containers", {".var/app"}},
        {"Mail", {".local/share/evolution/mail", ".thunderbird"}},
        {"Reminders", {".local/share/evolution/tasks"}},
        {"Safari", {".mozilla", ".config/chromium", ".config/google-chrome"}},
    };
    const auto found = places.find(trapSubpath);
    return found == places.end() ? std::vector<std::string>{} : found->second;
}

bool TanuPermissionCenter::isAccessibilityGranted(bool)
{
    return desktop::sessionType() == desktop::SessionType::x11;
}

bool TanuPermissionCenter::isScreenRecordingGranted()
{
    switch (desktop::sessionType()) {
    case desktop::SessionType::x11:
        return true;
    case desktop::SessionType::wayland:
        return desktop::portalPermission("screenshot", "screenshot").value_or(false);
    case desktop::SessionType::none:
        break;
    }
    return false;
}

bool TanuPermissionCenter::isFullDiskAccessGranted(const std::string& homeDirectory, bool)
{
    if (const auto box = desktop::sandbox(); box && !box->seesHome) {
        return false;
    }
    return opensAsFolder(normalizedPath(homeDirectory));
}

TanuCodeSignatureStatus TanuPermissionCenter::codeSignatureStatus(const std::filesystem::path& program)
{
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) {
        return TanuCodeSignatureStatus::unknown();
    }
    return TanuCodeSignatureStatus::unsignedCode();
}

TanuCodeSignatureStatus TanuPermissionCenter::classifyCodeRequirement(std::string_view requirement)
{
    const std::string trimmed = platform::unicode::trimmed(requirement);
    if (trimmed.empty()) {
        return TanuCodeSignatureStatus::unknown();
    }
    const std::string lowered = platform::unicode::lowercased(trimmed);
    if (contains(lowered, "certificate root") || contains(lowered, "certificate leaf") ||
        contains(lowered, "anchor apple")) {
        return TanuCodeSignatureStatus::stableCertificate(trimmed);
    }
    if (contains(lowered, "cdhash")) {
        return TanuCodeSignatureStatus::adHocCDHash(trimmed);
    }
    return TanuCodeSignatureStatus::unknown();
}

std::optional<TanuProtectedFolderCategory>
TanuPermissionCenter::classifyProtectedFolder(const std::string& path, const std::string& homeDirectory)
{
    const std::string p = normalizedPath(path);
    const std::string lowered = platform::unicode::lowercased(p);
    const std::string home = normalizedPath(homeDirectory);
    if (endsWith(lowered, ".photoslibrary") || contains(lowered, ".photoslibrary/")) {
        return TanuProtectedFolderCategory::photosLibrary;
    }
    if (endsWith(lowered, ".musiclibrary") || contains(lowered, ".musiclibrary/") || endsWith(lowered, ".tvlibrary") ||
        contains(lowered, ".tvlibrary/")) {
        return TanuProtectedFolderCategory::mediaLibrary;
    }
    const auto folders = userFolders(home);
    if (folders.desktop && isUnder(p, *folders.desktop)) {
        return TanuProtectedFolderCategory::desktop;
    }
    if (folders.documents && isUnder(p, *folders.documents)) {
        return TanuProtectedFolderCategory::documents;
    }
    if (folders.downloads && isUnder(p, *folders.downloads)) {
        return TanuProtectedFolderCategory::downloads;
    }
    for (const auto& trap : trapFolders(home)) {
        if (isUnder(p, trap)) {
            return TanuProtectedFolderCategory::libraryAppData;
        }
    }
    return std::nullopt;
}

bool TanuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(const std::string& path,
                                                                   const std::string& explicitRootPath,
                                                                   bool hasFullDiskAccess,
                                                                   const std::string& homeDirectory)
{
    if (hasFullDiskAccess) {
        return false;
    }
    const std::string p = normalizedPath(path);
    const std::string root = normalizedPath(explicitRootPath);
    const std::string home = normalizedPath(homeDirectory);
    const std::string library = home + "/" + libraryRelativePath;
    if (p == root || (root.size() > p.size() && isUnder(root, p))) {
        return false; // the chosen folder, or a folder on the way to it
    }
    if (isLibraryBundle(platform::unicode::lowercased(p))) {
        return true;
    }
    if (!isUnder(root, library) && p == library) {
        return true;
    }
    if (root == home || isUnder(home, root)) {
        const auto folders = userFolders(home);
        for (const auto& place :
             {folders.desktop, folders.documents, folders.downloads, std::optional<std::string>(library + "/Trash")}) {
            if (place && p == *place) {
                return true;
            }
        }
    }
    for (const auto& trap : trapFolders(home)) {
        if (p == trap && !isUnder(root, trap)) {
            return true;
        }
    }
    return false;
}

void TanuPermissionCenter::openSystemSettings(TanuSystemPermissionKind kind,
                                              const platform::Workspace::Launcher& launcher)
{
    if (kind.settingsURL() && launcher.spawn) {
        (void)launcher.spawn({"gnome-control-center", std::string(kind.settingsPanel())});
    }
}

} // namespace tanu::kit
