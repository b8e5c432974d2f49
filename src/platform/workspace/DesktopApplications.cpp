/*
 * Finds and starts desktop entries and lists the user's processes. findDesktopEntry walks the
 * folders of dataDirectories in order, so an entry in the user's own folder hides a system one of
 * the same id, and its result can go to launchDesktopEntry. The environment and /proc are read
 * afresh on each call.
 */
#include "platform/workspace/DesktopApplications.h"

#include "platform/paths/Paths.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::platform::desktop {

namespace fs = std::filesystem;

std::vector<fs::path> dataDirectories()
{
    std::vector<fs::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored, as the XDG base directory rules ask.
    if (home && *home == '/')
        folders.emplace_back(home);
    else
        folders.push_back(paths::homeDirectory() / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (auto& folder : paths::absoluteSearchList(dirs && *dirs ? dirs : "/usr/local/share:/usr/share"))
        folders.push_back(std::move(folder));
    return folders;
}

std::optional<fs::path> findDesktopEntry(const std::string& desktopId)
{
    // The id must be a single file name, so that the lookup stays within each "applications"
    // folder.
    if (desktopId.empty() || desktopId.find('/') != std::string::npos)
        return std::nullopt;
    for (const auto& folder : dataDirectories()) {
        fs::path candidate = folder / "applications" / (desktopId + ".desktop");
        // With an error code, a folder that is missing or unreadable is passed over instead of
        // throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

bool launchDesktopEntry(const fs::path& entry)
{
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    if (!info)
        return false;
    GError* error = nullptr;
    gboolean started = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(info);
    return started;
}

std::vector<ProcessName> userProcesses()
{
    std::vector<ProcessName> processes;
    const uid_t me = ::getuid();
    const int self = static_cast<int>(::getpid());
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Process folders are the ones with all-digit names.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int pid = std::atoi(name.c_str());
        if (pid == self)
            continue;
        struct stat info {};
        // The process may have ended since it was listed; stat then fails and it is left out.
        if (::stat(it->path().c_str(), &info) != 0 || info.st_uid != me)
            continue;
        ProcessName process;
        process.pid = pid;
        std::ifstream comm(it->path() / "comm");
        std::getline(comm, process.command);
        std::ifstream cmdline(it->path() / "cmdline", std::ios::binary);
        std::string argv0;
        // Arguments in cmdline end with a NUL, so this reads argv[0] alone. It is empty for a
        // process without arguments, and programName is then empty too.
        std::getline(cmdline, argv0, '\0');
        auto slash = argv0.rfind('/');
        process.programName = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
        processes.push_back(std::move(process));
    }
    return processes;
}

} // namespace tanu::platform::desktop
