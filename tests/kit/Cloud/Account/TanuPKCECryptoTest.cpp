/*
 * Checks the PKCE helpers against a published hash vector and checks the length, alphabet and
 * variety of random values.
 */
#include "kit/Cloud/Account/TanuPKCECrypto.h"

#include <gtest/gtest.h>
#include <set>

using namespace tanu::kit;

TEST(TanuPKCECryptoTest, PublishedVectorHashesToItsChallenge)
{
    // The verifier and challenge of the PKCE standard's appendix B.
    EXPECT_EQ(TanuPKCECrypto::sha256Base64URL("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(TanuPKCECryptoTest, RandomValuesAreUnpaddedBase64URLOfTheirLength)
{
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        auto verifier = TanuPKCECrypto::randomBase64URL(32);
        auto state = TanuPKCECrypto::randomBase64URL(16);
        // Each character holds 6 bits: 32 bytes are 256 bits and need 43 characters, 16 bytes need
        // 22.
        EXPECT_EQ(verifier.size(), 43u);
        EXPECT_EQ(state.size(), 22u);
        EXPECT_EQ(verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        seen.insert(verifier);
    }
    EXPECT_EQ(seen.size(), 20u);
    const unsigned char bytes[] = {0xfb, 0xff, 0xbf};
    // These bits split into 62, 63, 62, 63, the two characters that differ from plain Base64.
    EXPECT_EQ(TanuPKCECrypto::base64URL(bytes, 3), "-_-_");
    EXPECT_EQ(TanuPKCECrypto::base64URL(bytes, 1), "-w");
}
