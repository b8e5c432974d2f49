/*
 * Checks a flow layout that sets items side by side and starts a new row when the next one does
 * not fit. measure() returns the total size for an optional width, and place() returns one point
 * per item inside a rectangle. The two passes differ in tolerance at the right edge, which the
 * last test brings out with a single input.
 */
#include "kit-ui/Glass/TanuFlowEngine.h"

#include <gtest/gtest.h>

#include <limits>

using tanu::kit::ui::TanuFlowEngine;
using tanu::platform::Point;
using tanu::platform::Rect;
using tanu::platform::Size;

namespace {
TanuFlowEngine engine(double spacing, double lineSpacing)
{
    TanuFlowEngine e;
    e.spacing = spacing;
    e.lineSpacing = lineSpacing;
    return e;
}
} // namespace

TEST(TanuFlowEngineTest, MeasuringWrapsStrictly)
{
    // In the three-item case 50 + 8 + 50 = 108 fits into 120, but a third 50 would need 166. A
    // given width is returned unchanged, even when an item is wider; without one the width is that
    // of the row. In the last case x is still 0 after the empty item, so the 150 wide one counts
    // as the first of its row and does not wrap.
    const struct {
        const char* what;
        std::vector<Size> items;
        std::optional<double> width;
        double spacing;
        Size expected;
    } cases[] = {
        {"no items, a width", {}, 300.0, 8, {300, 0}},
        {"no items, no width", {}, std::nullopt, 8, {0, 0}},
        {"two share a row, the third wraps", {{50, 20}, {50, 24}, {50, 20}}, 120.0, 8, {120, 24 + 6 + 20}},
        {"width 0: a row each", {{30, 10}, {40, 12}, {10, 8}}, 0.0, 8, {0, 10 + 6 + 12 + 6 + 8}},
        {"no width: one row, spacings between only",
         {{30, 10}, {40, 12}, {10, 8}},
         std::nullopt,
         8,
         {30 + 8 + 40 + 8 + 10, 12}},
        {"fits exactly: no wrap", {{56, 10}, {56, 10}}, 120.0, 8, {120, 10}},
        {"a quarter point over: measuring wraps", {{56, 10}, {56.25, 10}}, 120.0, 8, {120, 26}},
        {"an item wider than the row sits alone", {{200, 10}, {20, 10}}, 120.0, 8, {120, 26}},
        {"zero-width first item with no spacing keeps x at 0", {{0, 10}, {150, 12}}, 100.0, 0, {100, 12}},
    };
    for (const auto& c : cases) {
        const auto e = engine(c.spacing, 6);
        EXPECT_EQ(e.measure(c.items, c.width), c.expected) << c.what;
    }
}

TEST(TanuFlowEngineTest, PlacingAllowsHalfAPointBeyondTheBounds)
{
    // The limit is the width plus 0.5: 56 + 8 + 56.5 = 120.5 stays, 120.6 wraps. With the origin
    // (10, 5) the second item would end at 138 and wraps, back to x 10 and down to y 5 + 20 + 6 =
    // 31.
    const struct {
        const char* what;
        std::vector<Size> items;
        Rect bounds;
        std::vector<Point> expected;
    } cases[] = {
        {"two share a row, the third wraps",
         {{50, 20}, {50, 24}, {50, 20}},
         {0, 0, 120, 50},
         {{0, 0}, {58, 0}, {0, 30}}},
        {"within half a point stays on its row", {{56, 10}, {56.5, 10}}, {0, 0, 120, 10}, {{0, 0}, {64, 0}}},
        {"more than half a point wraps", {{56, 10}, {56.6, 10}}, {0, 0, 120, 10}, {{0, 0}, {0, 16}}},
        {"bounds with an origin", {{50, 20}, {80, 10}}, {10, 5, 120, 50}, {{10, 5}, {10, 31}}},
        {"an item wider than the row is placed alone", {{200, 10}, {20, 10}}, {0, 0, 120, 30}, {{0, 0}, {0, 16}}},
    };
    for (const auto& c : cases) {
        const auto e = engine(8, 6);
        EXPECT_EQ(e.place(c.items, c.bounds), c.expected) << c.what;
    }
}

TEST(TanuFlowEngineTest, MeasuredHeightCanExceedThePlacedRows)
{
    // Measuring wraps the second item, placing keeps it: the measured height
    // holds two rows, the placed items fill one.
    const auto e = engine(8, 6);
    const std::vector<Size> items{{56, 10}, {56.25, 10}};
    // The row would be 56 + 8 + 56.25 = 120.25 wide, over 120 but within 120.5. Measuring
    // therefore counts 10 + 6 + 10 = 26, while place() leaves the second item at x 64.
    EXPECT_EQ(e.measure(items, 120.0).height, 26);
    const auto points = e.place(items, {0, 0, 120, 26});
    EXPECT_EQ(points[1], (Point{64, 0}));
}
