/*
 * Compares SHA-256 digests with known values and checks that feeding a text byte by byte equals
 * hashing it at once.
 */
#include "platform/crypto/Sha256.h"
#include "platform/crypto/CryptoError.h"

#include <gtest/gtest.h>

using tanu::platform::Sha256;

TEST(Sha256Test, KnownDigestsAndIncrementalFeeding)
{
    EXPECT_EQ(Sha256::hexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string text = "The quick brown fox jumps over the lazy dog";
    Sha256 pieces;
    for (char c : text)
        pieces.update(&c, 1);
    // An empty update with a null pointer is allowed and leaves the digest unchanged.
    pieces.update(nullptr, 0);
    EXPECT_EQ(pieces.finishHex(), Sha256::hexDigest(text));
    EXPECT_THROW(pieces.update("x"), tanu::platform::CryptoError);
}
