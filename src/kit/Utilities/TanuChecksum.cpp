/*
 * Hashes files through a small owning wrapper around a POSIX file descriptor. The full checksum
 * feeds the hasher chunk by chunk until a read returns nothing, so memory use follows the chunk
 * size and not the file size. The partial fingerprint feeds it the size, the start and, for longer
 * files, the end. Failing system calls surface as exceptions that carry the errno value.
 */
#include "kit/Utilities/TanuChecksum.h"

#include "platform/crypto/Sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tanu::kit {

namespace {

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file)
{
    // Takes the reason from errno, so it must be called right after the failing system call,
    // before another call can change it.
    throw std::filesystem::filesystem_error(what, file, std::error_code(errno, std::system_category()));
}

// A file opened for reading, closed on every way out (a failing close is ignored).
class ReadFile {
  public:
    explicit ReadFile(const std::filesystem::path& file) : path_(file)
    {
        // A signal can interrupt the opening, which is then tried again.
        do {
            fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            throwFileError("cannot open file", file);
    }
    ~ReadFile() { ::close(fd_); }
    // A copy would own the same descriptor, and the second destructor would close it again.
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    // Reads up to `size` bytes, fewer only at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t size)
    {
        std::size_t total = 0;
        // One system read may deliver less than asked for, so reading goes on until the buffer is
        // full or the file ends.
        while (total < size) {
            ssize_t got = ::read(fd_, buffer + total, size - total);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throwFileError("cannot read file", path_);
            }
            if (got == 0)
                break;
            total += static_cast<std::size_t>(got);
        }
        return total;
    }

    void seek(std::int64_t offset)
    {
        if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
            throwFileError("cannot seek in file", path_);
    }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace

std::string TanuChecksum::sha256(const std::filesystem::path& file, std::size_t chunkSize)
{
    ReadFile input(file);
    // A chunk size of 0 is raised to 1, because an empty read would look like the end of the file.
    std::vector<unsigned char> chunk(std::max<std::size_t>(chunkSize, 1));
    platform::Sha256 hasher;
    for (;;) {
        std::size_t got = input.read(chunk.data(), chunk.size());
        if (got == 0)
            break;
        hasher.update(chunk.data(), got);
    }
    return hasher.finishHex();
}

std::string TanuChecksum::partialFingerprint(const std::filesystem::path& file, std::size_t sampleBytes)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        throwFileError("cannot read file attributes", file);
    const std::int64_t size = info.st_size;
    ReadFile input(file);

    platform::Sha256 hasher;
    unsigned char sizeBytes[8];
    // Shifting fixes the byte order whatever the machine: a size of 258 gives 2, 1 and then six
    // zeros.
    for (int i = 0; i < 8; ++i)
        sizeBytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * i));
    hasher.update(sizeBytes, sizeof sizeBytes);

    const std::size_t sample = std::max<std::size_t>(sampleBytes, 1);
    std::vector<unsigned char> buffer(sample);
    hasher.update(buffer.data(), input.read(buffer.data(), sample));
    // The two samples may overlap: with a sample of 4 and a size of 6, bytes 0 to 3 and 2 to 5 are
    // hashed. At size 4 the first sample already covers the file.
    if (static_cast<std::uint64_t>(sample) < static_cast<std::uint64_t>(size)) {
        input.seek(size - static_cast<std::int64_t>(sample));
        hasher.update(buffer.data(), input.read(buffer.data(), sample));
    }
    return hasher.finishHex();
}

} // namespace tanu::kit
