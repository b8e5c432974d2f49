#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// A failure reported by the secret service, with the service's own status code.
class KeychainError : public std::runtime_error {
  public:
    KeychainError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

} // namespace tanu::platform
