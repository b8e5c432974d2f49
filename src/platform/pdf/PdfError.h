#pragma once

#include <stdexcept>
#include <string>

namespace tanu::platform {

// A PDF could not be read, rendered or written.
class PdfError : public std::runtime_error {
public:
    explicit PdfError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tanu::platform
