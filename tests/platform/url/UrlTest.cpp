/*
 * Checks the address helpers at two levels. Url::parse splits an absolute address into parts and
 * lowercases scheme and host, while hostOf and isWebAddress work on the raw text and accept looser
 * forms. Percent coding and query lists are tested in both directions.
 */
#include "platform/url/Url.h"

#include <gtest/gtest.h>

using namespace tanu::platform;

TEST(UrlTest, ParsesAbsoluteAddressesOnly)
{
    auto url = Url::parse("HTTPS://Portal.Example:8443/a/b?x=1&y");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "portal.example");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/a/b");
    EXPECT_EQ(url->query, "x=1&y");
    for (const char* bad : {"", "/baglan", "portal.example", "https://", "https://a b.example", "https://ş.example"})
        EXPECT_FALSE(Url::parse(bad)) << bad;

    struct Case {
        const char* address;
        bool secureOrLoopback;
    };
    const Case cases[] = {
        {"https://api.example", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.9.9.9", true},
        {"http://localhost:1", true},
        {"http://[::1]:80", true},
        {"http://api.example", false},
        {"http://127.0.0.1.evil.example", false},
        {"ftp://127.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::parse(c.address)->isSecureOrLoopback(), c.secureOrLoopback) << c.address;
}

TEST(UrlTest, TheTransfersHostAndWebAddresses)
{
    struct Case {
        const char* address;
        const char* host;
        bool web;
    };
    // hostOf keeps the case as written, drops the brackets of an IPv6 address and reads a host
    // after a single slash, but finds none without a slash.
    const Case cases[] = {
        {"HTTP://API.Example.org/x", "API.Example.org", true},
        {"https://[::1]:8443/", "::1", true},
        {"http://h.example/\xC3\xBC", "h.example", true},
        {"http:/h.example", "h.example", true},
        {"ftp://h.example/", "h.example", false},
        {"foo://h.example/", "", false},
        {"http:h.example", "", false},
        {"h.example/path", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hostOf(c.address), c.host) << c.address;
        EXPECT_EQ(isWebAddress(c.address), c.web) << c.address;
    }
}

TEST(UrlTest, PercentCodingAndQueries)
{
    EXPECT_EQ(percentEncode("My App/2?#ş", "!$&'()*+,;=:@"), "My%20App%2F2%3F%23%C5%9F");
    // "+" stays a plus; only percent sequences are decoded.
    EXPECT_EQ(percentDecode("a%20b%2Fc+d"), "a b/c+d");
    for (const char* bad : {"%", "%2", "%zz"})
        EXPECT_FALSE(percentDecode(bad)) << bad;

    // The empty piece between "&&" is skipped and the repeated "a" is kept, giving 4 items. "flag"
    // has no "=", so its value is nullopt rather than empty text.
    auto items = parseQueryItems("a=1&flag&&b=%3D&a=2");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    EXPECT_EQ((*items)[1], (QueryItem{"flag", std::nullopt}));
    EXPECT_EQ((*items)[2], (QueryItem{"b", "="}));
    // ":" and "/" may stand in a value as they are; "&", "=", space and "+" are encoded so that
    // they cannot split the pair or read as a space.
    EXPECT_EQ(buildQuery({{"redirect_uri", "http://127.0.0.1:5"}, {"client", "A&B=C D+"}}),
              "redirect_uri=http://127.0.0.1:5&client=A%26B%3DC%20D%2B");
}
