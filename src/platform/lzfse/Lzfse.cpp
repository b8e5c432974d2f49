#include "platform/lzfse/Lzfse.h"

namespace tanu::platform::lzfse {

Bytes decompress(const std::uint8_t*, std::size_t, std::size_t)
{
    throw LzfseError("LZFSE decoding is not available yet");
}

} // namespace tanu::platform::lzfse
