#include "app/Canvas/CanvasTileCache.h"

#include <gtest/gtest.h>

using namespace tanu;

// A page drawn again since a revision turned it shows its new picture at
// whatever scale, not the stand-in of the old one, however close the
// stand-in's scale; without a new picture the stand-in stays.
TEST(CanvasTileCache, ANewPictureAtAnyScaleGoesBeforeAStandIn)
{
    app::CanvasTileCache tiles;
    QImage old(4, 4, QImage::Format_RGB32), turned(8, 4, QImage::Format_RGB32);
    tiles.insert({1, 0, 0, 200}, old);
    tiles.carry(1, 0, 1, {{0, false}});
    const app::CanvasTileKey wanted{1, 1, 0, 200};
    ASSERT_NE(tiles.findStale(wanted), nullptr);
    EXPECT_EQ(tiles.findStale(wanted)->width(), 4);

    tiles.insert({1, 1, 0, 1000}, turned);
    ASSERT_NE(tiles.findStale(wanted), nullptr);
    EXPECT_EQ(tiles.findStale(wanted)->width(), 8);
}
