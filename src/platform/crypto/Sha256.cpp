/*
 * Wraps an OpenSSL digest context that is set up on construction, fed in pieces and finished once.
 * The finished_ flag guards that order, and misuse as well as library failures raise CryptoError.
 */
#include "platform/crypto/Sha256.h"

#include "platform/crypto/CryptoError.h"
#include "platform/io/Hex.h"

#include <openssl/evp.h>

namespace tanu::platform {

struct Sha256::Context {
    EVP_MD_CTX* ctx = nullptr;
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : context_(std::make_unique<Context>())
{
    context_->ctx = EVP_MD_CTX_new();
    // When this throws, context_ is already built, so its destructor frees the OpenSSL context.
    if (!context_->ctx || EVP_DigestInit_ex(context_->ctx, EVP_sha256(), nullptr) != 1)
        throw CryptoError("SHA-256 context could not be created");
}

// Defined here because unique_ptr needs the complete Context type to delete it.
Sha256::~Sha256() = default;

void Sha256::update(const void* data, std::size_t size)
{
    if (finished_)
        throw CryptoError("SHA-256 fed after it was finished");
    if (size == 0)
        return;
    if (EVP_DigestUpdate(context_->ctx, data, size) != 1)
        throw CryptoError("SHA-256 update failed");
}

Sha256::Digest Sha256::finish()
{
    if (finished_)
        throw CryptoError("SHA-256 finished twice");
    // Set before the final call, so a failed finish cannot be repeated either.
    finished_ = true;
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->ctx, digest.data(), &length) != 1 || length != digest.size())
        throw CryptoError("SHA-256 finish failed");
    return digest;
}

std::string Sha256::finishHex()
{
    return toHex(finish());
}

std::string Sha256::hexDigest(std::string_view bytes)
{
    Sha256 hasher;
    hasher.update(bytes);
    return hasher.finishHex();
}

std::string Sha256::toHex(const Digest& digest)
{
    std::string text;
    text.reserve(digest.size() * 2);
    for (unsigned char byte : digest)
        appendHexByte(text, byte, HexLetters::lower);
    return text;
}

} // namespace tanu::platform
