#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tanu::platform {

// Incremental SHA-256. Feed bytes with update(), then take the digest once.
class Sha256 {
  public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const void* data, std::size_t size);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }

    // Finishes the hash; the object cannot be fed afterwards.
    Digest finish();
    // finish() written as 64 lower-case hexadecimal digits.
    std::string finishHex();

    // The digest of one buffer, as lower-case hexadecimal.
    static std::string hexDigest(std::string_view bytes);
    static std::string toHex(const Digest& digest);

  private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool finished_ = false;
};

} // namespace tanu::platform
