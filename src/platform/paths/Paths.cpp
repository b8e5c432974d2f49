/*
 * Works out the user's folders from environment variables, falling back to the user database or
 * fixed paths, and offers helpers that rewrite path strings. The XDG folders and tilde expansion
 * build on the home folder lookup, which tries HOME before the database. Only the private
 * temporary folder is created on disk; the other functions return paths without checking that they
 * exist.
 */
#include "platform/paths/Paths.h"

#include "platform/io/FileIO.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tanu::platform::paths {

namespace {

std::optional<std::filesystem::path> passwdHome(const passwd* pw)
{
    if (!pw || !pw->pw_dir || !*pw->pw_dir)
        return std::nullopt;
    return std::filesystem::path(pw->pw_dir);
}

// Looks up the named user, or the owner of the process when byName is false, in which case the
// name is ignored.
std::optional<std::filesystem::path> lookup(bool byName, const std::string& name)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, hence the default size.
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pwd{};
    passwd* result = nullptr;
    for (;;) {
        int rc = byName ? ::getpwnam_r(name.c_str(), &pwd, buf.data(), buf.size(), &result)
                        : ::getpwuid_r(::getuid(), &pwd, buf.data(), buf.size(), &result);
        // ERANGE means the entry did not fit. Doubling stops once the buffer reaches 1 MiB (16384
        // takes six doublings), and a further ERANGE then ends as "none" below.
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (rc != 0)
            return std::nullopt;
        // An unknown user gives rc 0 with a null result. The entry's strings live in buf, so the
        // path must be copied out before returning.
        return passwdHome(result);
    }
}

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path xdg(const char* variable, const char* fallbackBelowHome)
{
    const char* v = std::getenv(variable);
    if (v && *v == '/')
        return std::filesystem::path(v);
    return homeDirectory() / fallbackBelowHome;
}

} // namespace

std::filesystem::path homeDirectory()
{
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h);
    if (auto p = lookup(false, {}))
        return *p;
    return std::filesystem::path("/");
}

std::optional<std::filesystem::path> homeDirectoryOfUser(const std::string& user)
{
    if (user.empty())
        return homeDirectory();
    return lookup(true, user);
}

std::filesystem::path applicationSupportDirectory()
{
    return xdg("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path cachesDirectory()
{
    return xdg("XDG_CACHE_HOME", ".cache");
}
std::filesystem::path configDirectory()
{
    return xdg("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path temporaryDirectory()
{
    if (const char* t = std::getenv("TMPDIR"); t && *t)
        return std::filesystem::path(t);
    return std::filesystem::path("/tmp");
}

std::filesystem::path makePrivateTemporaryDirectory(const std::string& prefix)
{
    std::string tmpl = (temporaryDirectory() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
        // Saved first, because building the message below may change errno.
        int err = errno;
        throw FileError("cannot create a temporary folder in " + temporaryDirectory().string(), tmpl, err);
    }
    return std::filesystem::path(tmpl);
}

std::string expandTilde(const std::string& path)
{
    if (path.empty() || path[0] != '~')
        return path;
    auto slash = path.find('/');
    // For "~user/docs" the slash is at 5, so four characters from index 1 give "user". For "~" or
    // "~/docs" the name is empty, which means the current user's home.
    std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    auto home = homeDirectoryOfUser(user);
    if (!home)
        return path;
    std::string base = home->string();
    // "~" alone on a home of "/" stays "/", and no doubled slash appears.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (slash == std::string::npos)
        return base;
    std::string rest = path.substr(slash);
    // The rest begins with its own slash, so adding it to "/" would give "//docs".
    if (base == "/")
        return rest;
    return base + rest;
}

std::filesystem::path absolutePath(const std::filesystem::path& path)
{
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    if (ec)
        abs = path;
    auto normal = abs.lexically_normal();
    // "a/b/" normalises to "a/b/": drop the empty last component.
    auto s = normal.string();
    // The size check keeps the root "/" from becoming an empty path.
    if (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return std::filesystem::path(s);
}

std::vector<std::filesystem::path> absoluteSearchList(std::string_view list)
{
    std::vector<std::filesystem::path> entries;
    std::size_t start = 0;
    // Stepping past each colon ends the loop, as the last piece sets start to size + 1. "/a::b:/c"
    // yields "/a" and "/c".
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view piece = list.substr(start, end - start);
        if (!piece.empty() && piece.front() == '/')
            entries.emplace_back(piece);
        start = end + 1;
    }
    return entries;
}

} // namespace tanu::platform::paths
