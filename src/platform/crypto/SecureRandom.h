#pragma once

#include <cstddef>
#include <string>

namespace tanu::platform {

// Bytes from the operating system's cryptographically secure random source.
class SecureRandom {
public:
    // Fills the buffer; throws CryptoError when the source fails.
    static void fill(void* buffer, std::size_t size);
    static std::string bytes(std::size_t size);

    // A new random (version 4) UUID in its 36-character form with
    // upper-case hexadecimal digits, such as 1B4E28BA-2FA1-41D2-883F-0016D3CCA427.
    static std::string uuidString();
};

} // namespace tanu::platform
