/*
 * Maps a regular file read-only into memory and hands it out as a shared object whose destructor
 * unmaps it. The descriptor is closed as soon as the mapping is made, since a mapping outlives it;
 * errors are collected first and thrown afterwards.
 */
#include "platform/io/MappedFile.h"

#include "platform/io/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanu::platform {

std::shared_ptr<const MappedFile> MappedFile::map(const std::filesystem::path& path)
{
    // A given reason replaces the system's text for the error number.
    auto failure = [&](int err, const char* reason) {
        return FileError(fmt::format("cannot read {}: {}", path.string(), reason ? reason : std::strerror(err)), path,
                         err);
    };
    // Non-blocking, so that opening a FIFO without a writer cannot hang.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw FileError(fmt::format("cannot open {}: {}", path.string(), std::strerror(errno)), path, errno);
    struct stat st {};
    // Kept in a variable because the close below may change errno.
    int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    void* mapped = nullptr;
    int mapError = 0;
    // An empty file is not mapped, as mmap rejects a length of zero.
    if (!statError && S_ISREG(st.st_mode) && st.st_size > 0) {
        mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED)
            mapError = errno;
    }
    ::close(fd);
    if (statError)
        throw failure(statError, nullptr);
    if (S_ISDIR(st.st_mode))
        throw failure(EISDIR, nullptr);
    if (!S_ISREG(st.st_mode))
        throw failure(EINVAL, "not a regular file");
    if (mapError)
        throw failure(mapError, nullptr);
    // Represented by a null pointer and size 0, which the destructor recognises as nothing to
    // unmap.
    if (st.st_size == 0)
        return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const std::uint8_t*>(mapped), static_cast<std::size_t>(st.st_size)));
}

MappedFile::~MappedFile()
{
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

} // namespace tanu::platform
