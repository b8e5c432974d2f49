#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// Image bytes could not be decoded or encoded.
class ImageError : public std::runtime_error {
  public:
    explicit ImageError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tanu::platform
