#include "platform/crypto/SecureRandom.h"

#include "platform/crypto/CryptoError.h"

#include <climits>
#include <openssl/rand.h>

namespace tanu::platform {

void SecureRandom::fill(void* buffer, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        int chunk = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
        if (RAND_bytes(out, chunk) != 1)
            throw CryptoError("the secure random source failed");
        out += chunk;
        size -= static_cast<std::size_t>(chunk);
    }
}

} // namespace tanu::platform
