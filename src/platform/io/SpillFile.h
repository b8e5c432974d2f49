#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace tanu::platform {

// A nameless temporary file that data is set aside in until it is needed,
// so that it is not held in memory meanwhile (the system keeps what it can
// of it in its file cache, and may drop it there). Nothing is left behind,
// whatever ends the process.
class SpillFile {
  public:
    // In the system's temporary folder; none when no file can be made there.
    static std::unique_ptr<SpillFile> create();
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Appends the bytes and gives where they start. Throws FileError.
    std::uint64_t append(const void* data, std::size_t size);
    // Hands the `size` bytes at `offset` to `sink`, in pieces. Throws
    // FileError, also for bytes that were never appended.
    void read(std::uint64_t offset, std::size_t size,
              const std::function<void(const void* data, std::size_t size)>& sink) const;

  private:
    SpillFile(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_;
    std::filesystem::path folder_;
    std::uint64_t size_ = 0;
};

} // namespace tanu::platform
