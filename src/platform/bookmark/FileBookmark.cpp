/*
 * Stores a file's path and identity as JSON bytes and finds the file again later.
 * makeFileBookmark() and resolveFileBookmark() must format device and inode alike, since the two
 * are compared as text. stat follows symbolic links, so the identity is that of the link's target.
 */
#include "platform/bookmark/FileBookmark.h"

#include "platform/json/Json.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::platform {

FileBookmarkError::FileBookmarkError(const std::filesystem::path& path, int errorNumber)
    : std::runtime_error(fmt::format("The bookmark for \u201c{}\u201d could not be made: {}.", path.string(),
                                     std::strerror(errorNumber))),
      path_(path), errno_(errorNumber)
{
}

Bytes makeFileBookmark(const std::filesystem::path& path)
{
    struct stat st {};
    // A relative path would depend on the working directory of a later run, and
    // resolveFileBookmark() refuses one too.
    if (!path.is_absolute()) {
        throw FileBookmarkError(path, EINVAL);
    }
    if (::stat(path.c_str(), &st) != 0) {
        throw FileBookmarkError(path, errno);
    }
    Json json(Json::Object{
        {"path", path.string()},
        // As decimal text: inode numbers may use all 64 bits (overlay file systems).
        {"device", fmt::format("{}", static_cast<unsigned long long>(st.st_dev))},
        {"inode", fmt::format("{}", static_cast<unsigned long long>(st.st_ino))},
    });
    const std::string text = json.dump();
    return Bytes(text.begin(), text.end());
}

std::optional<ResolvedFileBookmark> resolveFileBookmark(const Bytes& data)
{
    std::string path;
    std::string device;
    std::string inode;
    try {
        const Json json = Json::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        const auto* text = json.stringMember("path");
        const auto* dev = json.stringMember("device");
        const auto* ino = json.stringMember("inode");
        if (!text || text->empty() || (*text)[0] != '/' || !dev || !ino) {
            return std::nullopt;
        }
        path = *text;
        device = *dev;
        inode = *ino;
    } catch (const std::exception&) {
        // Bytes that do not parse are an expected input, so they give nothing instead of an error.
        return std::nullopt;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    // Another identity still gives a result, marked stale: if a save replaced inode 41 by inode
    // 57, the path comes back with isStale true.
    const bool same = fmt::format("{}", static_cast<unsigned long long>(st.st_dev)) == device &&
                      fmt::format("{}", static_cast<unsigned long long>(st.st_ino)) == inode;
    return ResolvedFileBookmark{path, !same};
}

bool startAccessingFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    // On a folder, X_OK asks for the right to reach the items inside; read permission alone only
    // lists their names.
    const int mode = S_ISDIR(st.st_mode) ? (R_OK | X_OK) : R_OK;
    // access() checks against the real user and group, not the effective ones.
    return ::access(path.c_str(), mode) == 0;
}

} // namespace tanu::platform
