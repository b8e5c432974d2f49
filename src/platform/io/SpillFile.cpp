/*
 * Sets bytes aside in a temporary file without a name and hands them back by position. append
 * writes at size_, the count of bytes stored so far, and returns the old count as the key for a
 * later read. Reads and writes pass explicit positions to the system, so reading does not move the
 * place of the next append.
 */
#include "platform/io/SpillFile.h"

#include "platform/io/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tanu::platform {

std::unique_ptr<SpillFile> SpillFile::create()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without nameless files: a name, removed at once.
        std::string name = (folder / "tanu-spill-XXXXXX").string();
        // mkostemp puts the real name in place of the X's in this buffer, and unlink needs that
        // name.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        ::unlink(name.c_str());
    }
    return std::unique_ptr<SpillFile>(new SpillFile(fd, folder));
}

SpillFile::~SpillFile()
{
    ::close(fd_);
}

std::uint64_t SpillFile::append(const void* data, std::size_t size)
{
    const std::uint64_t start = size_;
    auto p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::pwrite(fd_, p, left, static_cast<off_t>(size_));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that stores nothing would repeat forever, so zero is reported as a full disk.
        if (n <= 0)
            throw FileError("cannot set data aside", folder_, n < 0 ? errno : ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
        size_ += static_cast<std::uint64_t>(n);
    }
    return start;
}

void SpillFile::read(std::uint64_t offset, std::size_t size,
                     const std::function<void(const void* data, std::size_t size)>& sink) const
{
    // Subtracting avoids the overflow offset + size could have: with 100 bytes stored, offset 60
    // allows at most 40.
    if (offset > size_ || size > size_ - offset)
        throw FileError("no such data set aside", folder_, EINVAL);
    std::vector<char> piece(std::min<std::size_t>(size, std::size_t(1) << 18));
    while (size > 0) {
        ssize_t n = ::pread(fd_, piece.data(), std::min(size, piece.size()), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError("cannot read data set aside", folder_, n < 0 ? errno : EIO);
        sink(piece.data(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace tanu::platform
