#pragma once

#include "platform/io/Bytes.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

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

// Reads a whole regular file; throws FileError.
Bytes readFile(const std::filesystem::path& path);
std::string readTextFile(const std::filesystem::path& path);
// The whole file when it holds at most maxBytes; none, without reading it,
// when its size says more (or without reading on once it grows past the
// limit). Throws FileError.
std::optional<Bytes> readFileIfAtMost(const std::filesystem::path& path, std::size_t maxBytes);

struct AtomicWriteOptions {
    // Permission bits of a new file; an existing file keeps its own.
    unsigned mode = 0644;
    // Create missing parent folders (mode 0755) first.
    bool createParents = false;
};

// Replaces the file as a whole: the bytes go to a temporary sibling, are
// flushed to disk and renamed over the target. On any failure the old file
// is untouched and no temporary file is left behind; throws FileError.
void writeFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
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
