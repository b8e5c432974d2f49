/*
 * Checks how CanvasLayout stacks pages of mixed sizes in one column, converts between page and
 * view space, finds the page at a point and keeps its place through jumps and zooms. View space
 * has y growing upwards from the viewport's bottom edge, so pages further down the column have
 * smaller, often negative y. The tests compare plain numbers and draw nothing. They share the
 * column from mixedPages, except the jump test, which needs a last page too short to fill the
 * viewport.
 */
#include "app/Canvas/CanvasLayout.h"

#include <gtest/gtest.h>

using tanu::app::CanvasLayout;
using tanu::platform::Point;
using tanu::platform::Rect;

namespace {

CanvasLayout mixedPages(double scale = 1)
{
    CanvasLayout layout;
    layout.setViewportSize({900, 700});
    layout.setPageSizes({{600, 800}, {400, 300}, {800, 600}});
    layout.setScale(scale);
    return layout;
}

} // namespace

TEST(CanvasLayout, StacksMixedPagesCentredWithGapsInYUpViewSpace)
{
    CanvasLayout layout = mixedPages();
    // Column: widest page 800 + two margins = 824, narrower than the viewport, so centred in 900.
    EXPECT_EQ(layout.contentSize().width, 824);
    EXPECT_EQ(layout.contentSize().height, 12 + 800 + 10 + 300 + 10 + 600 + 12);
    EXPECT_EQ(*layout.pageRect(0), (Rect{150, 700 - 812, 600, 800}));
    EXPECT_EQ(*layout.pageRect(1), (Rect{250, 700 - (822 + 300), 400, 300}));
    EXPECT_EQ(*layout.pageRect(2), (Rect{50, 700 - (1132 + 600), 800, 600}));
    EXPECT_FALSE(layout.pageRect(3));
    EXPECT_EQ(layout.visiblePages(), (std::vector<int>{0}));
    // Scrolled by 700, the viewport covers 700 to 1400 of the column: the tail of page 0 (to 812),
    // all of page 1 (822 to 1122) and the start of page 2 (from 1132).
    layout.scrollTo(0, 700);
    EXPECT_EQ(layout.visiblePages(), (std::vector<int>{0, 1, 2}));
    // The one adapter to Qt's item space.
    EXPECT_EQ(layout.toItem(Point{5, 700}), (Point{5, 0}));
    EXPECT_EQ(layout.toItem(Rect{0, 600, 10, 100}), (Rect{0, 0, 10, 100}));
}

TEST(CanvasLayout, ConvertsPointsAndRectsBothWays)
{
    for (double scale : {1.0, 2.0, 0.5}) {
        CanvasLayout layout = mixedPages(scale);
        layout.scrollTo(30, 250);
        // The expected values build on the rectangle the layout reports, so they hold wherever
        // scrollTo really ended.
        Rect page1 = *layout.pageRect(1);
        Point view = layout.viewFromPage(1, Point{10, 20});
        EXPECT_DOUBLE_EQ(view.x, page1.x + 10 * scale);
        EXPECT_DOUBLE_EQ(view.y, page1.y + 20 * scale);
        Point back = layout.pageFromView(1, view);
        EXPECT_DOUBLE_EQ(back.x, 10);
        EXPECT_DOUBLE_EQ(back.y, 20);
        Rect r = layout.viewFromPage(1, Rect{10, 20, 30, 40});
        EXPECT_DOUBLE_EQ(r.width, 30 * scale);
        EXPECT_DOUBLE_EQ(r.height, 40 * scale);
        Rect rb = layout.pageFromView(1, r);
        EXPECT_NEAR(rb.x, 10, 1e-9);
        EXPECT_NEAR(rb.y, 20, 1e-9);
        EXPECT_NEAR(rb.width, 30, 1e-9);
        EXPECT_NEAR(rb.height, 40, 1e-9);
    }
}

TEST(CanvasLayout, PageAtFindsTheNearestPageBesideOrBetweenPages)
{
    CanvasLayout layout = mixedPages();
    Rect page0 = *layout.pageRect(0), page1 = *layout.pageRect(1);
    struct Case {
        Point point;
        bool nearest;
        std::optional<int> expected;
    };
    // The gap runs from page 1's top at −122 to page 0's bottom at −112, so −115 is 3 from page 0
    // and 7 from page 1.
    const Case cases[] = {
        {{page0.midX(), page0.midY()}, false, 0},
        {{page1.x + 1, page1.maxY() - 1}, false, 1},
        {{20, page0.midY()}, false, std::nullopt},     // beside the page
        {{20, page0.midY()}, true, 0},                 // ... nearest
        {{page0.midX(), page0.minY() - 3}, true, 0},   // in the gap, closer to page 0
        {{page1.midX(), page1.maxY() + 2}, true, 1},   // in the gap, closer to page 1
        {{page0.midX(), page0.maxY() + 500}, true, 0}, // above the first page
        {{450, -5000}, true, 2},                       // below the last page
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.pageAt(c.point, c.nearest), c.expected) << c.point.x << "," << c.point.y;
}

TEST(CanvasLayout, GoToPageMakesTheShortLastPageCurrent)
{
    CanvasLayout layout;
    layout.setViewportSize({900, 700});
    layout.setPageSizes({{600, 800}, {600, 800}, {600, 800}, {600, 100}});
    // Page 3 starts at 2442, but scrolling ends at 2554 − 700 = 1854, which leaves page 2 under
    // the upper third. The page asked for has to win over the one that rule would give.
    layout.goToPage(3);
    EXPECT_EQ(layout.currentPage(), 3);
    EXPECT_EQ(layout.scrollY(), layout.maxScrollY()); // it cannot reach the top
    layout.goToPage(1);
    EXPECT_EQ(layout.currentPage(), 1);
    EXPECT_EQ(layout.pageRect(1)->maxY(), 700 - CanvasLayout::margin);
    layout.goToPage(7); // out of range: nothing
    EXPECT_EQ(layout.currentPage(), 1);
    // Scrolling by hand follows the page under the upper third.
    layout.scrollTo(0, 0);
    EXPECT_EQ(layout.currentPage(), 0);
}

TEST(CanvasLayout, ScaleIsHeldInRangeAndKeepsThePlace)
{
    CanvasLayout layout = mixedPages();
    layout.goToPage(1);
    layout.setScale(9);
    EXPECT_EQ(layout.scale(), CanvasLayout::maxScale);
    EXPECT_EQ(layout.currentPage(), 1);
    // Zooming changes the height of what lies above page 1, so the scroll offset has to follow to
    // keep its top at the margin.
    EXPECT_NEAR(layout.pageRect(1)->maxY(), 700 - CanvasLayout::margin, 1e-6);
    layout.setScale(0.01);
    EXPECT_EQ(layout.scale(), CanvasLayout::minScale);
}
