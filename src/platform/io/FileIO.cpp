#include "platform/io/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err)
{
    throw FileError(fmt::format("{} {}: {}", what, path.string(), std::strerror(err)), path, err);
}

} // namespace

FileError::FileError(const std::string& message, std::filesystem::path path, int errorNumber)
    : std::runtime_error(message), path_(std::move(path)), errno_(errorNumber)
{
}

namespace {
// The file's bytes, or none as soon as it proves longer than the limit
// (by its size, or by what reading finds when it grew meanwhile).
std::optional<Bytes> readAtMost(const std::filesystem::path& path, std::size_t limit)
{
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) fail("cannot open", path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) fail("cannot read", path, EISDIR);
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > limit) return std::nullopt;
    Bytes out;
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        auto n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (n == 0) break;
        if (static_cast<std::size_t>(n) > limit - out.size()) return std::nullopt;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}
} // namespace

Bytes readFile(const std::filesystem::path& path) { return *readAtMost(path, std::numeric_limits<std::size_t>::max()); }

std::optional<Bytes> readFileIfAtMost(const std::filesystem::path& path, std::size_t maxBytes)
{
    return readAtMost(path, maxBytes);
}

std::string readTextFile(const std::filesystem::path& path) { return toString(readFile(path)); }

void writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
                         const AtomicWriteOptions& options)
{
    auto parent = path.parent_path();
    if (parent.empty()) parent = ".";
    if (options.createParents) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) fail("cannot create folder", parent, ec.value());
    }
    mode_t mode = static_cast<mode_t>(options.mode);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) fail("cannot write", path, EISDIR);
        mode = existing.st_mode & 07777;
    }
    std::string tmpl = (parent / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    Fd f{::mkostemp(tmpl.data(), O_CLOEXEC)};
    if (f.fd < 0) fail("cannot write", path, errno);
    auto cleanup = [&](int err) {
        ::unlink(tmpl.c_str());
        fail("cannot write", path, err);
    };
    if (::fchmod(f.fd, mode) != 0) cleanup(errno);
    auto p = static_cast<const std::uint8_t*>(data);
    std::size_t left = size;
    while (left > 0) {
        auto n = ::write(f.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            cleanup(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(f.fd) != 0) cleanup(errno);
    int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) cleanup(errno);
    if (::rename(tmpl.c_str(), path.c_str()) != 0) cleanup(errno);
}

} // namespace tanu::platform
