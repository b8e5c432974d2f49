#pragma once

#include <string>
#include <string_view>

namespace tanu::platform::unicode {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Replaces every ill-formed sequence by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

} // namespace tanu::platform::unicode
