#include "platform/crypto/SecureRandom.h"

#include "platform/crypto/CryptoError.h"

#include <cerrno>
#include <sys/random.h>

namespace tanu::platform {

void SecureRandom::fill(void* buffer, std::size_t size)
{
    // The kernel's random source itself: no cryptographic library is loaded
    // and seeded for it (the programs link that lazily).
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::getrandom(out, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw CryptoError("the secure random source failed");
        out += got;
        size -= static_cast<std::size_t>(got);
    }
}

} // namespace tanu::platform
