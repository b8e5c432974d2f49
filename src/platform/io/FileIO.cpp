/*
 * Reads whole regular files and replaces files in one step. A write goes through a temporary file
 * in the destination's folder: the content is gathered, written, synced and verified, then given
 * its final mode and renamed over the target, so the destination's name changes hands last. A
 * process-wide table of temporary names is shared between the writers and a signal handler, which
 * removes the listed files before the process ends. Failures of system calls become FileError,
 * while exceptions from the caller's producer or verifier pass through after cleanup.
 */
#include "platform/io/FileIO.h"

#include "platform/crypto/SecureRandom.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tanu::platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    // Negative means no descriptor is owned; writeFileAtomically resets it before closing by hand.
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err)
{
    throw FileError(fmt::format("{} {}: {}", what, path.string(), std::strerror(err)), path, err);
}

[[noreturn]] void failNotRegular(const char* what, const std::filesystem::path& path, int err)
{
    throw FileError(fmt::format("{} {}: not a regular file", what, path.string()), path, err);
}

// Named temporary files that exist right now, removed by the signal handler
// when the process is ended by SIGINT, SIGTERM or SIGHUP meanwhile.
constexpr size_t kPendingSlots = 16;
// Each slot points into the string of a live PendingTemporary, or is null when free. Atomics let
// the handler read the table without a lock, which it could not take.
std::array<std::atomic<const char*>, kPendingSlots> pendingTemporaries{};

// Sticks to calls that are allowed in a signal handler. The default action is restored before
// raising the signal again, so the process still ends by that signal and its parent sees the true
// cause.
extern "C" void removeTemporariesAndDie(int signal)
{
    for (auto& slot : pendingTemporaries) {
        const char* name = slot.load();
        if (name)
            ::unlink(name);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installSignalHandling()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Past a file size limit a write fails with EFBIG instead of the
        // process dying with a partial temporary file on disk.
        struct sigaction current {};
        // Replaced only where the default action is in place, so a handler installed by the
        // program stays.
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) {
            // A signal that is already handled or ignored is left alone, such as SIGHUP ignored
            // under nohup.
            if (::sigaction(s, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = removeTemporariesAndDie;
            sigemptyset(&action.sa_mask);
            ::sigaction(s, &action, nullptr);
        }
    });
}

// Registers a named temporary for the lifetime of the object.
class PendingTemporary {
  public:
    explicit PendingTemporary(const std::string& name) : name_(name)
    {
        for (auto& slot : pendingTemporaries) {
            // Reset for each slot, because a failed exchange overwrites it with the slot's current
            // value. If no slot is free, slot_ stays null and the name is simply not registered.
            const char* expected = nullptr;
            if (slot.compare_exchange_strong(expected, name_.c_str())) {
                slot_ = &slot;
                break;
            }
        }
    }
    ~PendingTemporary()
    {
        if (slot_)
            slot_->store(nullptr);
    }
    // The slot points at the characters of this object's own string, so a copy would clear a slot
    // it does not own.
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

  private:
    std::string name_;
    std::atomic<const char*>* slot_ = nullptr;
};

mode_t processUmask()
{
    // Read without changing it (umask(2) would, for every thread at once).
    try {
        std::string status = toString(readFile("/proc/self/status"));
        auto at = status.find("Umask:");
        // Skips the six characters of the label; stoul passes over the blanks and reads octal, so
        // "0022" gives 18, which is 022.
        if (at != std::string::npos)
            return static_cast<mode_t>(std::stoul(status.substr(at + 6), nullptr, 8));
    } catch (const std::exception&) {
    }
    // The customary mask, used when the status file cannot be read or has no such line.
    return 022;
}

// A short name that fits beside any legal file name.
std::string temporaryName(const std::filesystem::path& folder)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    std::uint8_t random[10];
    SecureRandom::fill(random, sizeof random);
    for (auto b : random)
        suffix += digits[b % 36];
    return (folder / (".tanu-" + suffix)).string();
}

// The file a destination names: a symbolic link leads to its target.
std::filesystem::path resolveDestination(const std::filesystem::path& path)
{
    struct stat st {};
    // Without this step the final rename would replace the link itself, and the temporary file
    // would sit in the link's folder instead of the target's.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return resolved;
    }
    return path;
}

void writeAll(int fd, const void* data, std::size_t size, const std::filesystem::path& path)
{
    auto p = static_cast<const std::uint8_t*>(data);
    std::size_t left = size;
    // write may accept fewer bytes than asked, so the loop advances by what was taken; an
    // interrupted call is repeated.
    while (left > 0) {
        auto n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void verifyWritten(int fd, std::size_t size, const AtomicWriteOptions& options, const std::filesystem::path& path)
{
    if (!options.verify)
        return;
    // mmap refuses a length of zero, so empty content is verified as an empty view.
    if (size == 0) {
        options.verify({});
        return;
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        fail("cannot read back", path, errno);
    struct Unmap {
        void* p;
        std::size_t n;
        ~Unmap() { ::munmap(p, n); }
    } unmap{mapped, size};
    // The view is valid only during this call, since the mapping is released on return or when the
    // verifier throws.
    options.verify(std::string_view(static_cast<const char*>(mapped), size));
}

void syncFolder(const std::filesystem::path& folder)
{
    // Best effort: the rename has already happened by now, so a failure here is not reported.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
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
    // Non-blocking, so that opening a FIFO without a writer cannot hang.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0)
        fail("cannot open", path, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode))
        fail("cannot read", path, EISDIR);
    if (!S_ISREG(st.st_mode))
        failNotRegular("cannot read", path, EINVAL);
    // A file of exactly the limit is still read.
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > limit)
        return std::nullopt;
    // Straight into the buffer, grown when the file turns out longer than it was.
    Bytes out(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
    std::size_t size = 0;
    for (;;) {
        // The initial spare byte spares a resize at the end: a 100-byte file gets 101 bytes, and
        // the second read finds the end with the one left. Files reporting size 0, such as those
        // in /proc, start from 64 KiB.
        if (size == out.size())
            out.resize(out.size() * 2);
        auto n = ::read(f.fd, out.data() + size, out.size() - size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot read", path, errno);
        }
        if (n == 0)
            break;
        // size never exceeds limit, so the subtraction cannot wrap.
        if (static_cast<std::size_t>(n) > limit - size)
            return std::nullopt;
        size += static_cast<std::size_t>(n);
    }
    out.resize(size);
    return out;
}
} // namespace

Bytes readFile(const std::filesystem::path& path)
{
    // With the largest possible limit the size checks do not trigger, so the optional holds a
    // value.
    return *readAtMost(path, std::numeric_limits<std::size_t>::max());
}

std::optional<Bytes> readFileIfAtMost(const std::filesystem::path& path, std::size_t maxBytes)
{
    return readAtMost(path, maxBytes);
}

std::string readTextFile(const std::filesystem::path& path)
{
    return toString(readFile(path));
}

bool isSameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void requireWritableDestination(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return; // a new name
    if (S_ISDIR(st.st_mode))
        fail("cannot write", path, EISDIR);
    if (!S_ISREG(st.st_mode))
        failNotRegular("cannot write", path, EINVAL);
}

void writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
                         const AtomicWriteOptions& options)
{
    // The whole buffer is passed to the sink as a single piece.
    writeFileAtomically(
        path, [&](const ByteSink& sink) { sink(data, size); }, options);
}

void writeFileAtomically(const std::filesystem::path& requested, const ByteProducer& produce,
                         const AtomicWriteOptions& options)
{
    installSignalHandling();
    const std::filesystem::path path = resolveDestination(requested);
    auto parent = path.parent_path();
    if (parent.empty())
        parent = ".";
    if (options.createParents) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec)
            fail("cannot create folder", parent, ec.value());
    }
    requireWritableDestination(path);
    // For example 0666 under a umask of 022 gives 0644.
    mode_t mode = static_cast<mode_t>(options.mode) & ~processUmask() & 07777;
    struct stat existing {};
    if (options.keepExistingMode && ::stat(path.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;

    // A nameless file where the file system allows, so that nothing is left
    // behind whatever ends the process; else a short hidden name.
    Fd f{::open(parent.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)};
    // Empty as long as the temporary has no name; this decides both whether cleanup unlinks
    // something and whether the file must be linked before the rename.
    std::string named;
    std::unique_ptr<PendingTemporary> pending;
    if (f.fd < 0) {
        // These errors are taken to mean that nameless files are not available here; anything else
        // is a real failure.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            fail("cannot write", path, errno);
        for (int attempt = 0; attempt < 16 && f.fd < 0; ++attempt) {
            named = temporaryName(parent);
            // Registered before the file is created, so a signal arriving in between still finds
            // the name.
            pending = std::make_unique<PendingTemporary>(named);
            // O_EXCL refuses a name that exists, and the loop then draws another one.
            f.fd = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (f.fd < 0 && errno != EEXIST)
                fail("cannot write", path, errno);
        }
        if (f.fd < 0)
            fail("cannot write", path, EEXIST);
    }
    auto removeNamed = [&] {
        if (!named.empty())
            ::unlink(named.c_str());
    };
    try {
        // Small pieces are gathered into large writes.
        std::size_t size = 0;
        std::vector<std::uint8_t> gathered(std::size_t(1) << 20);
        std::size_t filled = 0;
        auto flush = [&] {
            writeAll(f.fd, gathered.data(), filled, path);
            filled = 0;
        };
        produce([&](const void* data, std::size_t length) {
            size += length;
            // A piece of 1 MiB or more bypasses the buffer; what was gathered before it is flushed
            // first to keep the order.
            if (length >= gathered.size()) {
                flush();
                writeAll(f.fd, data, length, path);
                return;
            }
            // With 1,048,000 bytes gathered 576 are free, so a piece of 1,000 flushes first.
            if (length > gathered.size() - filled)
                flush();
            std::memcpy(gathered.data() + filled, data, length);
            filled += length;
        });
        flush();
        // The bytes go to the disk while they are verified (from the page cache).
        int syncError = 0;
        std::thread syncing;
        if (options.verify) {
            try {
                // If no thread can be started, the sync runs on this thread below.
                syncing = std::thread([&] { syncError = ::fsync(f.fd) == 0 ? 0 : errno; });
            } catch (const std::system_error&) {
            }
        }
        if (!syncing.joinable() && ::fsync(f.fd) != 0)
            fail("cannot write", path, errno);
        try {
            verifyWritten(f.fd, size, options, path);
        } catch (...) {
            // Destroying a joinable thread would terminate the process, and the thread still uses
            // the descriptor and syncError.
            if (syncing.joinable())
                syncing.join();
            throw;
        }
        if (syncing.joinable())
            syncing.join();
        // Read only after the join, when the thread can no longer write it.
        if (syncError != 0)
            fail("cannot write", path, syncError);
        // The final mode only once the content is complete.
        if (::fchmod(f.fd, mode) != 0)
            fail("cannot write", path, errno);
        if (named.empty()) {
            // Give the nameless file a short name, then the destination's.
            std::string fdPath = fmt::format("/proc/self/fd/{}", f.fd);
            // linkat does not replace an existing file, so it cannot take the destination's name
            // directly; a fresh name is linked here and the rename below does the replacing.
            for (int attempt = 0; attempt < 16; ++attempt) {
                std::string candidate = temporaryName(parent);
                pending = std::make_unique<PendingTemporary>(candidate);
                if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    named = candidate;
                    break;
                }
                if (errno != EEXIST)
                    fail("cannot write", path, errno);
            }
            if (named.empty())
                fail("cannot write", path, EEXIST);
        }
        int fd = f.fd;
        // Cleared first so that the Fd destructor does not close the same number again.
        f.fd = -1;
        if (::close(fd) != 0)
            fail("cannot write", path, errno);
        // Both names lie in one folder, so the switch is a single step: others see either the old
        // file or the complete new one.
        if (::rename(named.c_str(), path.c_str()) != 0)
            fail("cannot write", path, errno);
    } catch (...) {
        removeNamed();
        throw;
    }
    // Outside the try block, because the new file is already in place and there is no temporary
    // left to remove.
    syncFolder(parent);
}

} // namespace tanu::platform
