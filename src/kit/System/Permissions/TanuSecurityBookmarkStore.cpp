/*
 * Saves bookmarks in a preferences dictionary and tracks in memory which locations have had their
 * access started. Saving turns a path into its key, builds the bookmark and rewrites the
 * dictionary; starting looks the bookmark up, resolves it and passes the location to startOnce,
 * which calls the start callback. One mutex guards both the dictionary and the map of active
 * locations, and the condition variable announces that a start has ended. load and store expect
 * the mutex to be held, while the start and stop callbacks run with it released.
 */
#include "kit/System/Permissions/TanuSecurityBookmarkStore.h"

#include "platform/bookmark/FileBookmark.h"
#include "platform/paths/Paths.h"
#include "platform/prefs/Preferences.h"

#include <algorithm>

namespace tanu::kit {

namespace fs = std::filesystem;
using platform::Json;
using platform::Preferences;

TanuSecurityBookmarkStore::ScopedAccess TanuSecurityBookmarkStore::fileSystemAccess()
{
    return {[](const fs::path& location) { return platform::startAccessingFile(location); }, [](const fs::path&) {}};
}

TanuSecurityBookmarkStore::TanuSecurityBookmarkStore(std::string storageKey, Preferences& defaults, ScopedAccess access)
    : storageKey_(std::move(storageKey)), defaults_(defaults), access_(std::move(access))
{
}

std::string TanuSecurityBookmarkStore::pathKey(const std::string& path)
{
    return platform::paths::absolutePath(platform::paths::expandTilde(path)).string();
}

TanuSecurityBookmarkStore::Entries TanuSecurityBookmarkStore::load() const
{
    const auto stored = defaults_.dictionary(storageKey_);
    if (!stored) {
        return {};
    }
    Entries entries;
    for (const auto& [path, value] : *stored) {
        auto bytes = Preferences::bytesOf(value);
        // One value that does not decode empties the whole result, so a later save writes back
        // just its own entry.
        if (!bytes) {
            return {};
        }
        entries[path] = std::move(*bytes);
    }
    return entries;
}

void TanuSecurityBookmarkStore::store(const Entries& entries)
{
    Json::Object object;
    for (const auto& [path, data] : entries) {
        object.emplace_back(path, Preferences::dataValue(data));
    }
    defaults_.set(storageKey_, Json(std::move(object)));
}

void TanuSecurityBookmarkStore::saveBookmark(const fs::path& location)
{
    const std::string key = pathKey(location.string());
    // Made before the lock is taken, so examining the item does not hold up other threads, and a
    // throw here comes before anything is written.
    auto data = platform::makeFileBookmark(key);
    std::lock_guard guard(lock_);
    auto entries = load();
    entries[key] = std::move(data);
    store(entries);
}

bool TanuSecurityBookmarkStore::hasBookmark(const std::string& path)
{
    const std::string key = pathKey(path);
    std::lock_guard guard(lock_);
    return load().count(key) > 0;
}

std::vector<std::string> TanuSecurityBookmarkStore::savedPaths()
{
    std::lock_guard guard(lock_);
    std::vector<std::string> paths;
    for (const auto& [path, data] : load()) {
        paths.push_back(path); // a map's keys come sorted
    }
    return paths;
}

// Must be called without the lock: renewing a stale bookmark takes it, and std::mutex is not
// recursive.
std::optional<fs::path> TanuSecurityBookmarkStore::resolve(const std::vector<std::uint8_t>& data)
{
    const auto resolved = platform::resolveFileBookmark(data);
    if (!resolved) {
        return std::nullopt;
    }
    if (resolved->isStale) {
        // Another item now stands at the path: the bookmark is renewed for it.
        try {
            // If the item cannot be examined, the renewal is dropped, the old entry stays and the
            // path is still returned.
            auto renewed = platform::makeFileBookmark(resolved->path);
            std::lock_guard guard(lock_);
            // Loaded afresh instead of working from the caller's copy, so entries other threads
            // stored in the meantime are kept.
            auto entries = load();
            entries[resolved->path.string()] = std::move(renewed);
            store(entries);
        } catch (const platform::FileBookmarkError&) {
        }
    }
    return resolved->path;
}

std::optional<fs::path> TanuSecurityBookmarkStore::resolveBookmark(const std::string& path)
{
    const std::string key = pathKey(path);
    std::vector<std::uint8_t> data;
    {
        // The lock covers just the lookup, because resolve may need to take it again.
        std::lock_guard guard(lock_);
        auto entries = load();
        auto found = entries.find(key);
        if (found == entries.end()) {
            return std::nullopt;
        }
        data = std::move(found->second);
    }
    return resolve(data);
}

std::vector<fs::path> TanuSecurityBookmarkStore::resolveAllBookmarks()
{
    Entries entries;
    {
        std::lock_guard guard(lock_);
        entries = load();
    }
    std::vector<fs::path> locations;
    for (const auto& [path, data] : entries) {
        if (auto location = resolve(data)) {
            locations.push_back(std::move(*location));
        }
    }
    // Compares whole strings, since fs::path's own order goes element by element: here "/a-b"
    // comes before "/a/b", as '-' is less than '/'.
    std::stable_sort(locations.begin(), locations.end(),
                     [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    return locations;
}

void TanuSecurityBookmarkStore::startOnce(const std::string& key, const fs::path& location)
{
    std::unique_lock guard(lock_);
    // The key is looked up again after each wake, because the notification is shared by all keys.
    // If the start waited for has failed, its entry is gone and this thread goes on to try the
    // start itself.
    for (;;) {
        auto found = activeScopedURLs_.find(key);
        if (found == activeScopedURLs_.end()) {
            break;
        }
        if (!found->second.starting) {
            return; // already started
        }
        started_.wait(guard);
    }
    // The key is reserved before the start, so a second caller waits instead of starting again.
    activeScopedURLs_[key] = Active{location, true};
    // Released so that a slow start callback does not block the whole store; the reserved entry
    // marks the key as busy meanwhile.
    guard.unlock();
    bool started = false;
    try {
        started = access_.start(location);
    } catch (...) {
        // Without removing the entry and waking the waiters, a throwing callback would leave the
        // key marked as starting, and threads waiting on it would hang.
        guard.lock();
        activeScopedURLs_.erase(key);
        started_.notify_all();
        throw;
    }
    guard.lock();
    if (started) {
        // The stop methods wait while an entry is starting, so the one reserved above is still in
        // the map.
        activeScopedURLs_[key].starting = false;
    } else {
        activeScopedURLs_.erase(key);
    }
    started_.notify_all();
}

std::optional<fs::path> TanuSecurityBookmarkStore::startAccessing(const std::string& path)
{
    const std::string key = pathKey(path);
    {
        std::unique_lock guard(lock_);
        // Waits out another thread's start, then returns its location if it succeeded. After a
        // failed one the entry is gone, and this call resolves the bookmark and tries again.
        started_.wait(guard, [&] {
            auto found = activeScopedURLs_.find(key);
            return found == activeScopedURLs_.end() || !found->second.starting;
        });
        if (auto found = activeScopedURLs_.find(key); found != activeScopedURLs_.end()) {
            return found->second.location;
        }
    }
    auto location = resolveBookmark(key);
    if (!location) {
        return std::nullopt;
    }
    startOnce(key, *location);
    return location;
}

std::vector<fs::path> TanuSecurityBookmarkStore::startAccessingAllSavedBookmarks()
{
    auto locations = resolveAllBookmarks();
    for (const auto& location : locations) {
        startOnce(location.string(), location);
    }
    return locations;
}

void TanuSecurityBookmarkStore::stopAccessing(const std::string& path)
{
    const std::string key = pathKey(path);
    std::optional<fs::path> location;
    {
        std::unique_lock guard(lock_);
        // A start in progress is let finish, so that it is stopped here and not left running.
        started_.wait(guard, [&] {
            auto found = activeScopedURLs_.find(key);
            return found == activeScopedURLs_.end() || !found->second.starting;
        });
        if (auto found = activeScopedURLs_.find(key); found != activeScopedURLs_.end()) {
            location = std::move(found->second.location);
            activeScopedURLs_.erase(found);
        }
    }
    // The entry has already left the map under the lock, so of two concurrent stops just one gets
    // the location and calls the callback.
    if (location) {
        access_.stop(*location);
    }
}

void TanuSecurityBookmarkStore::stopAccessingAll()
{
    std::map<std::string, Active> active;
    {
        std::unique_lock guard(lock_);
        // Swapping the map out during a start would take away the entry startOnce still has to
        // update, and it would then insert a new one with an empty location.
        started_.wait(guard, [&] {
            return std::none_of(activeScopedURLs_.begin(), activeScopedURLs_.end(),
                                [](const auto& entry) { return entry.second.starting; });
        });
        active.swap(activeScopedURLs_);
    }
    for (const auto& [key, entry] : active) {
        access_.stop(entry.location);
    }
}

void TanuSecurityBookmarkStore::removeBookmark(const std::string& path)
{
    const std::string key = pathKey(path);
    // Comes before the lock is taken, because stopAccessing locks it too.
    stopAccessing(key);
    std::lock_guard guard(lock_);
    auto entries = load();
    entries.erase(path);
    entries.erase(key);
    store(entries);
}

} // namespace tanu::kit
