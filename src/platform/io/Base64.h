#pragma once

#include "platform/io/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace tanu::platform {

// Standard Base64 with padding.
std::string base64Encode(const void* data, std::size_t size);
inline std::string base64Encode(const Bytes& bytes)
{
    return base64Encode(bytes.data(), bytes.size());
}
// Decodes standard Base64 (padding optional, no white space); none when malformed.
std::optional<Bytes> base64Decode(std::string_view text);

} // namespace tanu::platform
