#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Linux stand-ins for the user's standard folders. Every function reads
// the environment anew, so tests can point them at a temporary folder.
namespace tanu::platform::paths {

// $HOME, else the home folder of the user database entry.
std::filesystem::path homeDirectory();
// The home folder of the named user; none for an unknown user.
std::optional<std::filesystem::path> homeDirectoryOfUser(const std::string& user);

// Application Support: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path applicationSupportDirectory();
// Caches: $XDG_CACHE_HOME, else ~/.cache.
std::filesystem::path cachesDirectory();
// Preferences: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configDirectory();
// The user's temporary folder: $TMPDIR, else /tmp.
std::filesystem::path temporaryDirectory();

// A new private folder (mode 0700) inside the temporary folder, named
// prefix + six random characters; throws FileError.
std::filesystem::path makePrivateTemporaryDirectory(const std::string& prefix = "tanu-");

// Tilde expansion of a path as the shell does it: a leading "~" or "~/…"
// becomes the home folder, "~user" or "~user/…" that user's home folder; an
// unknown user leaves the path as it is.
std::string expandTilde(const std::string& path);

// The absolute entries of a colon-separated search list ($PATH,
// $XDG_DATA_DIRS), in order; empty and relative entries ("", ".") are
// dropped, as they would depend on the current folder.
std::vector<std::filesystem::path> absoluteSearchList(std::string_view list);

// An absolute, lexically normalised form of a path (relative paths are taken
// relative to the current folder); symbolic links are not resolved.
std::filesystem::path absolutePath(const std::filesystem::path& path);

} // namespace tanu::platform::paths
