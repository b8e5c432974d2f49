#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tanu::kit {

// Content hashes of files as 64 lower-case hexadecimal digits. File errors
// are thrown as std::filesystem::filesystem_error.
class TanuChecksum {
  public:
    TanuChecksum() = delete;

    static constexpr std::size_t defaultChunkSize = 1 << 20;
    static constexpr std::size_t defaultSampleBytes = 1 << 20;

    // SHA-256 of the whole file, read one chunk at a time.
    static std::string sha256(const std::filesystem::path& file, std::size_t chunkSize = defaultChunkSize);

    // A cheap identity of a large file: SHA-256 over its size (8 bytes, least
    // significant first), its first sampleBytes bytes and, when the file is
    // longer than one sample, its last sampleBytes bytes.
    static std::string partialFingerprint(const std::filesystem::path& file,
                                          std::size_t sampleBytes = defaultSampleBytes);
};

} // namespace tanu::kit
