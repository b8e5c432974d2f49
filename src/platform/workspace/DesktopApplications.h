#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Installed and running desktop programs: desktop entries in the XDG data
// folders, launching through GIO, and the user's processes from /proc.
namespace tanu::platform::desktop {

// The data folders searched for desktop entries, most personal first:
// $XDG_DATA_HOME (else ~/.local/share), then each absolute entry of
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
std::vector<std::filesystem::path> dataDirectories();

// "<data folder>/applications/<desktopId>.desktop" of the first data folder
// that holds it as a regular file (or a link to one).
std::optional<std::filesystem::path> findDesktopEntry(const std::string& desktopId);

// Starts the program of a desktop entry as the desktop would (its Exec line,
// no files), without waiting for it. False when the entry cannot be read or
// the program could not be started.
bool launchDesktopEntry(const std::filesystem::path& entry);

// One process of the current user.
struct ProcessName {
    int pid = 0;
    std::string command;     // the kernel's short name (comm, at most 15 bytes)
    std::string programName; // the last path component of argv[0]
};

// Every process of the current user except this one, from /proc.
std::vector<ProcessName> userProcesses();

} // namespace tanu::platform::desktop
