/*
 * Checks the placement arithmetic on plain numbers, without a window. Rectangles here have y
 * growing upwards from the bottom, and toQt and fromQt convert to and from Qt's downward y.
 */
#include "kit-ui/Panels/TanuPanelPlacement.h"

#include <gtest/gtest.h>

#include <vector>

using P = tanu::kit::ui::TanuPanelPlacement;
using tanu::platform::Point;
using tanu::platform::Rect;

TEST(TanuPanelPlacementTest, CentredAboveTheMiddleButClearOfTheBottom)
{
    const Rect visible{0, 25, 1440, 875};
    // Centring gives 25 + (875 - 300) / 2 = 312.5, and the lift of 40 makes 352.5. At height 1000
    // the same sum gives 2.5, so the lower limit applies instead: 25 + 24 = 49.
    EXPECT_EQ(P::centred(visible, 400, 300), (Point{520, 352.5}));
    EXPECT_EQ(P::centred(visible, 400, 1000), (Point{520, 49}));
}

TEST(TanuPanelPlacementTest, ScreenUnderThePointerWins)
{
    const std::vector<P::Screen> screens{{{0, 0, 1440, 900}, {0, 25, 1440, 875}},
                                         {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1050}}};
    EXPECT_EQ(P::activeScreen(screens, 0, {2000, 500})->frame.x, 1440);
    EXPECT_EQ(P::activeScreen(screens, 0, {100, 500})->frame.x, 0);
    EXPECT_EQ(P::activeScreen(screens, 1, {-50, -50})->frame.x, 1440) << "off every screen: the main one";
    EXPECT_EQ(P::activeScreen(screens, std::nullopt, {-50, -50})->frame.x, 0) << "else the first";
    EXPECT_FALSE(P::activeScreen({}, std::nullopt, {0, 0}).has_value());
}

TEST(TanuPanelPlacementTest, OneAdapterToQtSpace)
{
    // A primary screen 900 high: a rect 100 high whose bottom is 200 above the
    // screen's bottom has its Qt top at 900 - 300.
    const Rect up{10, 200, 50, 100};
    const Rect qt = P::toQt(up, 900);
    EXPECT_EQ(qt, (Rect{10, 600, 50, 100}));
    EXPECT_EQ(P::fromQt(qt, 900), up);
    // A point has no height to subtract, so y 0 simply becomes 900.
    EXPECT_EQ(P::pointFromQt({5, 0}, 900), (Point{5, 900}));
}
