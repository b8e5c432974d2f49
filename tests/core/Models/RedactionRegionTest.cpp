/*
 * Checks how RedactionRegion clamps a rectangle given to its constructor, when it counts as empty,
 * and how it travels through JSON. Clamping belongs to construction only: a decoded region keeps
 * its numbers even when they lie outside the page.
 */
#include "core/Models/RedactionRegion.h"

#include <cmath>
#include <gtest/gtest.h>

using tanu::core::RedactionRegion;
using tanu::platform::Json;
using tanu::platform::Rect;
using tanu::platform::Uuid;

TEST(RedactionRegion, ClampsIntoThePage)
{
    struct Case {
        Rect given, stored;
    };
    // The origin is clamped first, then the size is cut to what is left: x 0.75 leaves 1 - 0.75 =
    // 0.25 of the width 0.5. A negative size becomes 0, and NAN ends at the upper limit, so x
    // becomes 1 and the height 1 - 0.2 = 0.8.
    const Case cases[] = {
        {{0.75, -0.25, 0.5, 0.5}, {0.75, 0, 0.25, 0.5}},
        {{1.2, 0.5, 0.3, 0.2}, {1, 0.5, 0, 0.2}},
        {{0.1, 0.1, -0.5, -1}, {0.1, 0.1, 0, 0}},
        {{NAN, 0.2, 0.5, NAN}, {1, 0.2, 0, 0.8}},
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RedactionRegion(Uuid(), 0, c.given).normalizedRect, c.stored);
}

TEST(RedactionRegion, EmptyBelowOneThousandth)
{
    // The limit itself still counts as empty, and one thin side is enough although the other is
    // 0.5.
    EXPECT_TRUE(RedactionRegion(Uuid(), 0, {0, 0, 0.001, 0.5}).isEmpty());
    EXPECT_FALSE(RedactionRegion(Uuid(), 0, {0, 0, 0.0011, 0.5}).isEmpty());
}

TEST(RedactionRegion, CodedFormKeepsDecodedValuesAsGiven)
{
    auto id = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    RedactionRegion r(id, 2, {0.25, 0.5, 0.5, 0.125});
    EXPECT_EQ(
        r.toJson().dump(),
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","normalizedRect":[[0.25,0.5],[0.5,0.125]],"pageIndex":2})");
    EXPECT_EQ(RedactionRegion::fromJson(r.toJson()), r);
    auto loose = RedactionRegion::fromJson(Json::parse(
        R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","pageIndex":0,"normalizedRect":[[1.5,-1],[2,3]]})"));
    // Neither the negative y nor the sizes above 1 are clamped here.
    EXPECT_EQ(loose.normalizedRect, (Rect{1.5, -1, 2, 3}));
    EXPECT_THROW(RedactionRegion::fromJson(Json::parse(R"({"id":"x","pageIndex":0,"normalizedRect":[[0,0],[1,1]]})")),
                 tanu::platform::JsonError);
    EXPECT_NE(std::hash<RedactionRegion>()(r), std::hash<RedactionRegion>()(loose));
}
