#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// A drawing surface or context could not be made or written.
class GraphicsError : public std::runtime_error {
  public:
    explicit GraphicsError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tanu::platform
