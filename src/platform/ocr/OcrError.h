#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// The text recognizer could not be started or could not read an image.
class OcrError : public std::runtime_error {
  public:
    explicit OcrError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tanu::platform
