#include "platform/crypto/SecureRandom.h"

#include "platform/crypto/CryptoError.h"

#include <array>
#include <climits>
#include <openssl/rand.h>

namespace tanu::platform {

void SecureRandom::fill(void* buffer, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        int chunk = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
        if (RAND_bytes(out, chunk) != 1) throw CryptoError("the secure random source failed");
        out += chunk;
        size -= static_cast<std::size_t>(chunk);
    }
}

std::string SecureRandom::bytes(std::size_t size)
{
    std::string result(size, '\0');
    fill(result.data(), size);
    return result;
}

std::string SecureRandom::uuidString()
{
    std::array<unsigned char, 16> raw{};
    fill(raw.data(), raw.size());
    raw[6] = static_cast<unsigned char>((raw[6] & 0x0F) | 0x40); // version 4
    raw[8] = static_cast<unsigned char>((raw[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[raw[i] >> 4];
        text += digits[raw[i] & 0x0F];
    }
    return text;
}

} // namespace tanu::platform
