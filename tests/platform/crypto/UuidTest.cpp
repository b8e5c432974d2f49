/*
 * Checks that UUIDs survive conversion to text and back, and that malformed text gives no value.
 */
#include "platform/crypto/Uuid.h"

#include <gtest/gtest.h>

using tanu::platform::Uuid;

TEST(Uuid, RandomIdentifiersRoundTripThroughTheirText)
{
    auto a = Uuid::random(), b = Uuid::random();
    EXPECT_NE(a, b);
    auto text = a.uuidString();
    ASSERT_EQ(text.size(), 36u);
    // The version digit follows two groups and two hyphens: 8 + 1 + 4 + 1 = 14.
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(Uuid::fromString(text), a);
    EXPECT_EQ(Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")->uuidString(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G"})
        EXPECT_FALSE(Uuid::fromString(bad)) << bad;
}
