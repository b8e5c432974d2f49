#include "platform/graphics/BandedBitmap.h"

#include "platform/graphics/GraphicsError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tanu::platform;

// Rasters one after the other, drawn band by band as the page renderer
// draws them: each band starts white, takes only what is drawn inside it,
// and memory outside the rasters (here a buffer of the allocator's, made
// between them) is never touched by the memory moving from band to band.
TEST(BandedBitmap, DrawsBandByBandAndLeavesOtherMemoryAlone)
{
    struct Case {
        int width, height, bandRows;
    };
    std::vector<std::vector<std::uint8_t>> others;
    for (Case c : {Case{300, 200, 48}, Case{300, 200, 48}, Case{100, 50, 16}, Case{700, 500, 112}, Case{33, 40, 7}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bands of " << c.bandRows);
        {
            BandedBitmap bitmap(c.width, c.height);
            for (int top = 0; top < c.height; top += c.bandRows) {
                const int rows = std::min(c.bandRows, c.height - top);
                bitmap.clearRows(top, rows);
                GraphicsContext& g = bitmap.context();
                g.saveState();
                g.clipToRect({0, static_cast<double>(top), static_cast<double>(c.width), static_cast<double>(rows)});
                // A red bar across the whole raster's middle rows, drawn in every band.
                g.setFillColor({1, 0, 0, 1});
                g.fillRect({0, c.height / 2.0 - 5, static_cast<double>(c.width), 10});
                g.restoreState();
                ImageSurface band = bitmap.rows(top, rows);
                for (int y = 0; y < rows; ++y) {
                    const int row = top + y;
                    const bool red = row >= c.height / 2 - 5 && row < c.height / 2 + 5;
                    const auto expected =
                        red ? ImageSurface::Pixel{255, 0, 0, 255} : ImageSurface::Pixel{255, 255, 255, 255};
                    ASSERT_EQ(band.pixel(0, y), expected) << "row " << row;
                    ASSERT_EQ(band.pixel(c.width - 1, y), expected) << "row " << row;
                }
                bitmap.releaseRows(top, rows);
            }
        }
        for (const auto& other : others)
            for (std::size_t i = 0; i < other.size(); i += 4093)
                ASSERT_EQ(other[i], static_cast<std::uint8_t>(i % 251));
        std::vector<std::uint8_t> other(std::size_t(1) << 20);
        for (std::size_t i = 0; i < other.size(); ++i)
            other[i] = static_cast<std::uint8_t>(i % 251);
        others.push_back(std::move(other));
    }
    BandedBitmap bitmap(10, 10);
    EXPECT_THROW(bitmap.clearRows(5, 6), GraphicsError);
    EXPECT_THROW(bitmap.rows(-1, 2), GraphicsError);
    EXPECT_THROW(bitmap.releaseRows(0, 0), GraphicsError);
    EXPECT_THROW(BandedBitmap(0, 10), GraphicsError);
}
