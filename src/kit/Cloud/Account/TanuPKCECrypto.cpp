/*
 * Makes the random values and SHA-256 challenges of a PKCE sign-in. randomBase64URL and
 * sha256Base64URL both produce raw bytes and pass them through base64URL, so their results can go
 * into a URL unescaped.
 */
#include "kit/Cloud/Account/TanuPKCECrypto.h"

#include "platform/crypto/SecureRandom.h"
#include "platform/crypto/Sha256.h"
#include "platform/io/Base64.h"

#include <random>
#include <vector>

namespace tanu::kit::TanuPKCECrypto {

std::string base64URL(const void* data, std::size_t size)
{
    std::string out;
    // For example, 32 bytes give 44 Base64 characters ending in one "=", so 43 remain.
    for (char c : platform::base64Encode(data, size)) {
        if (c == '+')
            out.push_back('-');
        else if (c == '/')
            out.push_back('_');
        else if (c != '=')
            out.push_back(c);
    }
    return out;
}

std::string randomBase64URL(std::size_t byteCount)
{
    std::vector<unsigned char> bytes(byteCount, 0);
    try {
        platform::SecureRandom::fill(bytes.data(), bytes.size());
    } catch (const std::exception&) {
        // All bytes are drawn anew, so it does not matter how far the failed fill got.
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    return base64URL(bytes.data(), bytes.size());
}

std::string sha256Base64URL(std::string_view text)
{
    platform::Sha256 hash;
    hash.update(text);
    auto digest = hash.finish();
    return base64URL(digest.data(), digest.size());
}

} // namespace tanu::kit::TanuPKCECrypto
