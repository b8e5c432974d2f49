/*
 * Checks how a URL is reduced to scheme, host and port, and when its host counts as loopback.
 */
#include "kit/Cloud/AI/TanuURLOrigin.h"

#include <gtest/gtest.h>

using tanu::kit::TanuURLOrigin;

TEST(TanuURLOriginTest, OriginsAndLoopback)
{
    auto origin = TanuURLOrigin::parse("HTTPS://API.Example.com/v1/chat?x=1");
    ASSERT_TRUE(origin);
    // Scheme and host are lowercased, the path and query dropped, and the missing port becomes 443
    // for https.
    EXPECT_EQ(*origin, (TanuURLOrigin{"https", "api.example.com", 443}));
    EXPECT_EQ(TanuURLOrigin::parse("http://127.0.0.1:8080/x")->port, 8080);
    EXPECT_TRUE(TanuURLOrigin::parse("http://127.0.0.1:8080/x")->isLoopback());
    EXPECT_TRUE(TanuURLOrigin::parse("http://[::1]:11434/api/chat")->isLoopback());
    EXPECT_TRUE(TanuURLOrigin::parse("http://localhost/")->isLoopback());
    // A name that merely begins with "127." is not a loopback address.
    EXPECT_FALSE(TanuURLOrigin::parse("http://127.example.com/")->isLoopback());
    for (const char* bad : {"", "not a url", "ftp://example.com/f", "example.com/path", "https://", "http://a b/"})
        EXPECT_FALSE(TanuURLOrigin::parse(bad)) << bad;
}
