/*
 * Reads and changes JSON preference files through a process-wide cache of parsed contents. Reads
 * end in loadLocked, which examines the file and parses it again only when its identity, size or
 * time differs; the typed readers go through value() and give none when the stored type is
 * another. A change takes the mutex, then the domain's lock file, copies the loaded contents, sets
 * a damaged file aside, edits the copy and writes the whole object back. The helpers that touch
 * the cache expect the caller to hold the mutex.
 */
#include "platform/prefs/Preferences.h"

#include "platform/io/Base64.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/syslog/SystemLog.h"
#include "platform/time/InternetDateTime.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::platform {

namespace {

struct CachedFile {
    struct timespec mtime {};
    // No file has this size, so an entry just created by the map lookup never matches and gets
    // parsed.
    off_t size = -1;
    ino_t inode = 0;
    Json contents;
    bool damaged = false; // the file exists and did not parse
};

// One lock for every domain, with the last parsed contents of each file,
// reused while the file's identity, size and time stay the same.
struct Store {
    std::mutex lock;
    std::map<std::string, CachedFile> cache;
};

Store& store()
{
    static Store s;
    return s;
}

// The file's contents, parsed at most once per change of the file. The
// reference stays valid while the lock is held.
const Json& loadLocked(const std::filesystem::path& path)
{
    static const Json empty = Json::object();
    auto& s = store();
    struct stat st {};
    // A file that cannot be examined reads as empty, and its entry goes too, with any damaged
    // mark.
    if (::stat(path.c_str(), &st) != 0) {
        s.cache.erase(path.string());
        return empty;
    }
    auto& entry = s.cache[path.string()];
    if (entry.size == st.st_size && entry.inode == st.st_ino && entry.mtime.tv_sec == st.st_mtim.tv_sec &&
        entry.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return entry.contents;
    Json parsed = Json::object();
    bool damaged = false;
    try {
        auto j = Json::parse(readTextFile(path));
        if (j.isObject())
            parsed = std::move(j);
        else
            damaged = true;
    } catch (const std::exception&) {
        // A damaged file reads as empty; a change keeps it aside first.
        damaged = true;
    }
    // The identity dates from before the reading: if another process replaces the file in between,
    // the entry carries the old one and the next call parses again.
    entry = CachedFile{st.st_mtim, st.st_size, st.st_ino, std::move(parsed), damaged};
    return entry.contents;
}

// Holds the domain's lock file for a read-modify-write across processes.
class DomainLock {
  public:
    explicit DomainLock(const std::filesystem::path& path)
    {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // The lock sits on a file of its own because each write replaces the JSON file, and a lock
        // on that would stay with the replaced inode. O_CLOEXEC keeps a program started meanwhile
        // from inheriting the descriptor and holding the lock on.
        fd_ = ::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~DomainLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DomainLock(const DomainLock&) = delete;
    DomainLock& operator=(const DomainLock&) = delete;

  private:
    int fd_ = -1;
};

// Before a change: a file that did not parse is renamed aside, never replaced.
void keepDamagedFileAside(const std::filesystem::path& path)
{
    // Goes by the mark loadLocked left in the cache, not by the file, so loadLocked must have run
    // for this path under the same lock.
    auto found = store().cache.find(path.string());
    if (found == store().cache.end() || !found->second.damaged)
        return;
    std::string aside = path.string() + ".damaged-" + internetDateTime(std::chrono::system_clock::now());
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        SystemLog("com.tanuforge.preferences", "storage")
            .write(SystemLogType::error, "A damaged preferences file was kept aside as " + aside);
    }
    store().cache.erase(path.string());
}

void storeLocked(const std::filesystem::path& path, const Json& contents)
{
    try {
        AtomicWriteOptions options;
        options.mode = 0600;
        options.createParents = true;
        writeFileAtomically(path, contents.dump(JsonWriteOptions{true, false, true}), options);
    } catch (const std::exception&) {
        return;
    }
    // The next read then parses what was written, even if size and time happen to look unchanged.
    store().cache.erase(path.string());
}

} // namespace

Preferences::Preferences(std::string domain) : domain_(std::move(domain)) {}

Preferences& Preferences::standard()
{
    static Preferences p(standardDomain);
    return p;
}

std::filesystem::path Preferences::filePath() const
{
    return paths::configDirectory() / "Tanuforge" / (domain_ + ".json");
}

std::optional<Json> Preferences::value(const std::string& key) const
{
    std::lock_guard g(store().lock);
    // The pointer leads into the cache, so the value is copied out before the lock is released.
    if (auto v = loadLocked(filePath()).find(key))
        return *v;
    return std::nullopt;
}

std::optional<std::string> Preferences::string(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isString())
        return v->asString();
    return std::nullopt;
}

std::optional<double> Preferences::number(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isNumber())
        return v->asDouble();
    return std::nullopt;
}

std::optional<std::int64_t> Preferences::integer(const std::string& key) const
{
    auto v = value(key);
    if (!v || !v->isNumber())
        return std::nullopt;
    // A number asInt refuses with a JsonError reads as none instead of throwing to the caller.
    try {
        return v->asInt();
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::optional<bool> Preferences::boolean(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isBool())
        return v->asBool();
    return std::nullopt;
}

std::optional<Bytes> Preferences::data(const std::string& key) const
{
    auto v = value(key);
    return v ? bytesOf(*v) : std::nullopt;
}

std::optional<Json::Object> Preferences::dictionary(const std::string& key) const
{
    auto v = value(key);
    if (!v || !v->isObject() || bytesOf(*v))
        return std::nullopt;
    return v->asObject();
}

Json Preferences::dataValue(const Bytes& bytes)
{
    Json wrapped = Json::object();
    wrapped.set("$data", base64Encode(bytes));
    return wrapped;
}

std::optional<Bytes> Preferences::bytesOf(const Json& value)
{
    // Exactly one member is required: {"$data": "AQID"} gives the bytes 1, 2, 3, while an object
    // with a second member beside it stays a dictionary.
    if (!value.isObject() || value.size() != 1)
        return std::nullopt;
    auto text = value.stringMember("$data");
    if (!text)
        return std::nullopt;
    return base64Decode(*text);
}

Json Preferences::dictionaryRepresentation() const
{
    std::lock_guard g(store().lock);
    return loadLocked(filePath());
}

bool Preferences::set(const std::string& key, Json value)
{
    // A value is only stored when the file will read back with it.
    try {
        // Tried under a single key, the value is nested as deep as it will be in the file. This
        // runs before the locks are taken, so a refusal touches no file.
        Json holder = Json::object();
        holder.set(key, value);
        (void)Json::parse(holder.dump(JsonWriteOptions{true, false, true}));
    } catch (const std::exception&) {
        return false;
    }
    std::lock_guard g(store().lock);
    auto path = filePath();
    DomainLock processes(path);
    // A copy, not a reference: the two helpers below erase the cache entry it would point into.
    // Loading after both locks are held brings in keys other processes have just written.
    auto all = loadLocked(path);
    keepDamagedFileAside(path);
    all.set(key, std::move(value));
    // A failed write is swallowed there, so true means the value was accepted, not that it reached
    // the disk.
    storeLocked(path, all);
    return true;
}

bool Preferences::setData(const std::string& key, const Bytes& bytes)
{
    return set(key, dataValue(bytes));
}

void Preferences::remove(const std::string& key)
{
    std::lock_guard g(store().lock);
    auto path = filePath();
    DomainLock processes(path);
    auto all = loadLocked(path);
    // Without the key nothing is written, so a missing or damaged file, which reads as empty,
    // stays as it is.
    if (!all.find(key))
        return;
    keepDamagedFileAside(path);
    all.erase(key);
    storeLocked(path, all);
}

} // namespace tanu::platform
