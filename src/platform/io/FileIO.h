#pragma once

#include "platform/io/ByteSink.h"
#include "platform/io/Bytes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tanu::platform {

// A failed file operation; what() names the path and the system's reason.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& message, std::filesystem::path path, int errorNumber);
    const std::filesystem::path& path() const { return path_; }
    int errorNumber() const { return errno_; }

  private:
    std::filesystem::path path_;
    int errno_;
};

// Reads a whole regular file; throws FileError. Anything else (a folder, a
// FIFO, a device such as /dev/zero) is refused without reading from it.
Bytes readFile(const std::filesystem::path& path);
std::string readTextFile(const std::filesystem::path& path);
// The whole file when it holds at most maxBytes; none, without reading it,
// when its size says more (or without reading on once it grows past the
// limit). Throws FileError.
std::optional<Bytes> readFileIfAtMost(const std::filesystem::path& path, std::size_t maxBytes);

// Whether both paths name one existing file (the same inode, whatever
// links or spelling lead to it). False when either does not exist.
bool isSameExistingFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Refuses a destination that exists and is not a regular file (a folder, a
// device node, a FIFO, a socket), following symbolic links; throws FileError.
void requireWritableDestination(const std::filesystem::path& path);

struct AtomicWriteOptions {
    // Permission bits of a new file, narrowed by the process umask; a file
    // that is replaced keeps its own mode unless keepExistingMode is false
    // (private files are always narrowed to their mode).
    unsigned mode = 0666;
    bool keepExistingMode = true;
    // Create missing parent folders (mode 0755) first.
    bool createParents = false;
    // Called with the complete bytes as read back from the temporary file,
    // before it takes the destination's name; throwing keeps the old file
    // (the exception passes through).
    std::function<void(std::string_view written)> verify;
};

// Replaces the file as a whole: the bytes go to a temporary file in the same
// folder (mode 0600, and nameless while written where the file system
// allows), are flushed to disk, read back for `verify`, and renamed over the
// target; the folder is flushed too. A destination that is a symbolic link
// is written at the file it leads to; one that is not a regular file is
// refused. On any failure (a full disk, a file size limit) the old file is
// untouched and no temporary file is left behind; throws FileError.
void writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
                         const AtomicWriteOptions& options = {});
// The same with the content streamed by `produce` straight into the
// temporary file (buffered, never held whole in memory here). An exception
// from `produce` passes through; the old file stays as it was.
void writeFileAtomically(const std::filesystem::path& path, const ByteProducer& produce,
                         const AtomicWriteOptions& options = {});
inline void writeFileAtomically(const std::filesystem::path& path, const Bytes& bytes,
                                const AtomicWriteOptions& options = {})
{
    writeFileAtomically(path, bytes.data(), bytes.size(), options);
}
inline void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                const AtomicWriteOptions& options = {})
{
    writeFileAtomically(path, text.data(), text.size(), options);
}

} // namespace tanu::platform
