#pragma once

#include <string>
#include <string_view>

namespace tanu::platform {

// Scalar-level transforms of UTF-8 text (ill-formed sequences become U+FFFD).
class UnicodeScalars {
  public:
    // Full Unicode lower-casing in the root locale ("İ" becomes "i̇", "ẞ" becomes "ß").
    static std::string lowercased(std::string_view utf8);

    // Only the letters, marks and digits (general categories L, M, N), in order.
    static std::string keepingAlphanumerics(std::string_view utf8);

    // Without white space and line breaks at either end.
    static std::string trimmingWhitespace(std::string_view utf8);
};

} // namespace tanu::platform
