#include "platform/prefs/Preferences.h"

#include "platform/io/Base64.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace tanu::platform {

namespace {

struct CachedFile {
    struct timespec mtime {};
    off_t size = -1;
    ino_t inode = 0;
    Json contents;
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
    if (::stat(path.c_str(), &st) != 0) {
        s.cache.erase(path.string());
        return empty;
    }
    auto& entry = s.cache[path.string()];
    if (entry.size == st.st_size && entry.inode == st.st_ino && entry.mtime.tv_sec == st.st_mtim.tv_sec &&
        entry.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return entry.contents;
    Json parsed = Json::object();
    try {
        auto j = Json::parse(readTextFile(path));
        if (j.isObject()) parsed = std::move(j);
    } catch (const std::exception&) {
        // A damaged file reads as empty; the next write replaces it.
    }
    entry = CachedFile{st.st_mtim, st.st_size, st.st_ino, std::move(parsed)};
    return entry.contents;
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
    if (auto v = loadLocked(filePath()).find(key)) return *v;
    return std::nullopt;
}

std::optional<std::string> Preferences::string(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isString()) return v->asString();
    return std::nullopt;
}

std::optional<double> Preferences::number(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isNumber()) return v->asDouble();
    return std::nullopt;
}

std::optional<std::int64_t> Preferences::integer(const std::string& key) const
{
    auto v = value(key);
    if (!v || !v->isNumber()) return std::nullopt;
    try {
        return v->asInt();
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::optional<bool> Preferences::boolean(const std::string& key) const
{
    auto v = value(key);
    if (v && v->isBool()) return v->asBool();
    return std::nullopt;
}

std::optional<Bytes> Preferences::data(const std::string& key) const
{
    auto v = value(key);
    if (!v || !v->isObject() || v->size() != 1) return std::nullopt;
    auto text = v->stringMember("$data");
    if (!text) return std::nullopt;
    return base64Decode(*text);
}

Json Preferences::dictionaryRepresentation() const
{
    std::lock_guard g(store().lock);
    return loadLocked(filePath());
}

void Preferences::set(const std::string& key, Json value)
{
    std::lock_guard g(store().lock);
    auto path = filePath();
    auto all = loadLocked(path);
    all.set(key, std::move(value));
    storeLocked(path, all);
}

void Preferences::setData(const std::string& key, const Bytes& bytes)
{
    Json wrapped = Json::object();
    wrapped.set("$data", base64Encode(bytes));
    set(key, std::move(wrapped));
}

void Preferences::remove(const std::string& key)
{
    std::lock_guard g(store().lock);
    auto path = filePath();
    auto all = loadLocked(path);
    if (all.erase(key)) storeLocked(path, all);
}

} // namespace tanu::platform
