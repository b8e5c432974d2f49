#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The random values and the S256 challenge of the browser sign-in.
namespace tanu::kit::TanuPKCECrypto {

// byteCount bytes from the secure random source as unpadded base64url.
std::string randomBase64URL(std::size_t byteCount);
// The SHA-256 digest of the text's UTF-8 bytes as unpadded base64url.
std::string sha256Base64URL(std::string_view text);
// Standard Base64 with "+" → "-", "/" → "_" and no "=".
std::string base64URL(const void* data, std::size_t size);

} // namespace tanu::kit::TanuPKCECrypto
