#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {
class Preferences;
}

namespace tanu::kit {

// Bookmarks of the files and folders the user chose, kept in one preferences
// entry (a dictionary of standardized absolute path → bookmark bytes), with
// the locations whose access this store started and has not stopped, so each
// is started once and stopped once.
//
// On Linux a bookmark is the item's path with its identity (device and
// inode): a file replaced at its path resolves as stale and its bookmark is
// renewed; an item gone from its path no longer resolves. The access a
// bookmark gives is the file system's: "starting" it checks that the user
// may read the item, and stopping has nothing to give back.
//
// Safe to share between threads. Stored data of the wrong shape reads as
// empty (the next write replaces it).
class TanuSecurityBookmarkStore {
  public:
    // How access to a location is started and stopped; tests count the calls.
    struct ScopedAccess {
        std::function<bool(const std::filesystem::path&)> start;
        std::function<void(const std::filesystem::path&)> stop;
    };
    static ScopedAccess fileSystemAccess();

    TanuSecurityBookmarkStore(std::string storageKey, platform::Preferences& defaults,
                              ScopedAccess access = fileSystemAccess());

    // Throws platform::FileBookmarkError when the item cannot be examined; stores nothing then.
    void saveBookmark(const std::filesystem::path& location);
    bool hasBookmark(const std::string& path);
    // Sorted ascending.
    std::vector<std::string> savedPaths();
    // None when the bookmark is missing or no longer resolves (its entry stays).
    std::optional<std::filesystem::path> resolveBookmark(const std::string& path);
    // Every entry that resolves, sorted by path.
    std::vector<std::filesystem::path> resolveAllBookmarks();

    // The location, whether or not its access started; a location already
    // started (or being started by another thread) is not started again.
    std::optional<std::filesystem::path> startAccessing(const std::string& path);
    std::vector<std::filesystem::path> startAccessingAllSavedBookmarks();
    void stopAccessing(const std::string& path);
    void stopAccessingAll();
    // Stops the access and removes the entry under the path as given and under its key.
    void removeBookmark(const std::string& path);

    // Runs body with the location's access started, stopped again afterwards
    // (also when body throws). Leaves the store's records alone.
    template <typename Body> auto withScopedAccess(const std::filesystem::path& location, Body&& body)
    {
        const bool started = access_.start(location);
        struct Stop {
            const ScopedAccess& access;
            const std::filesystem::path& location;
            bool started;
            ~Stop()
            {
                if (started) {
                    access.stop(location);
                }
            }
        } stop{access_, location, started};
        return body();
    }

    // "~" expanded, made absolute, "." and ".." and redundant or trailing separators removed.
    static std::string pathKey(const std::string& path);

  private:
    using Entries = std::map<std::string, std::vector<std::uint8_t>>;
    Entries load() const;
    void store(const Entries& entries);
    std::optional<std::filesystem::path> resolve(const std::vector<std::uint8_t>& data);
    // Starts the location's access unless it is active or being started;
    // waits for a start in progress on another thread.
    void startOnce(const std::string& key, const std::filesystem::path& location);

    struct Active {
        std::filesystem::path location;
        bool starting = false;
    };

    std::string storageKey_;
    platform::Preferences& defaults_;
    ScopedAccess access_;
    std::mutex lock_;
    std::condition_variable started_;
    std::map<std::string, Active> activeScopedURLs_;
};

} // namespace tanu::kit
