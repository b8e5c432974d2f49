#pragma once

#include <cstddef>

namespace tanu::platform {

// Bytes from the operating system's cryptographically secure random source.
class SecureRandom {
  public:
    // Fills the buffer; throws CryptoError when the source fails.
    static void fill(void* buffer, std::size_t size);
};

} // namespace tanu::platform
