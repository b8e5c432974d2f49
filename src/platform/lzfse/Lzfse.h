#pragma once

#include "platform/io/Bytes.h"

#include <cstddef>
#include <stdexcept>

namespace tanu::platform::lzfse {

// Malformed, truncated or oversized compressed data.
class LzfseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes an LZFSE stream: a sequence of blocks (uncompressed "bvx-",
// LZVN "bvxn", LZFSE "bvx1"/"bvx2") ended by "bvx$". Input is never read
// and output never written outside its bounds; any fault throws LzfseError.
// maxOutputSize bounds the decoded size (a guard against hostile headers).
Bytes decompress(const std::uint8_t* data, std::size_t size, std::size_t maxOutputSize = std::size_t(1) << 30);
inline Bytes decompress(const Bytes& data, std::size_t maxOutputSize = std::size_t(1) << 30)
{
    return decompress(data.data(), data.size(), maxOutputSize);
}

} // namespace tanu::platform::lzfse
