#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tanu::platform {

// A regular file's bytes mapped read-only into memory: nothing is copied, and
// only the parts that are read are brought in. For reading a large file of
// which a job needs little (one page of a long PDF). The mapping shows the
// file as it is on disk: a file cut short by another program while it is
// mapped cannot be read past its new end, so keep it for short-lived jobs.
class MappedFile {
  public:
    // Throws FileError, as readFile does (anything but a regular file is
    // refused without reading from it).
    static std::shared_ptr<const MappedFile> map(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace tanu::platform
