#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// A failure of the cryptographic library (hashing context, random source).
class CryptoError : public std::runtime_error {
  public:
    explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tanu::platform
