/*
 * Checks the drift, scaling and breathing worked out for the light lobes of a composed background.
 * Lobes come from TanuAtmosphereComposer; each goes with its index, a centre and the canvas size
 * into a TanuOceanAnimation, whose finished key frames and timed samples are then read back. The
 * per-lobe tables, the timing functions and the motion along the closed path are tested apart, and
 * the tests share no state.
 */
#include "kit-ui/Backdrop/TanuOceanAnimation.h"

#include "kit/Design/TanuAtmosphereComposer.h"

#include <gtest/gtest.h>

#include <cmath>

using tanu::kit::TanuAtmosphereComposer;
using tanu::kit::TanuBackgroundAtmosphere;
using tanu::kit::ui::TanuOceanAnimation;

TEST(TanuOceanAnimationTest, DurationsAmplitudesAndValues)
{
    const auto lobes = TanuAtmosphereComposer::lobes(TanuBackgroundAtmosphere::stageSpotlight);
    // The index picks the lobe and is also passed to the constructor, so each row ties one
    // position in the lobe list to its own timing and reach.
    const struct {
        int index;
        double duration;
        double ax, ay; // drift amplitudes as fractions of the canvas
        bool breathes;
    } cases[] = {
        {0, 9, 0.035, 0.03, false},   // abyss shadow, never scales
        {1, 11.5, 0.085, 0.28, true}, // primary bloom at x 0.06: at the edge
        {2, 14, 0.085, 0.28, true},   // secondary bloom at x 0.95
        {3, 16.5, 0.085, 0.28, true}, // ambient lift at x 0.88
    };
    const double W = 1000, H = 500;
    for (const auto& c : cases) {
        const TanuOceanAnimation a(lobes[c.index], c.index, {500, 250}, W, H);
        EXPECT_DOUBLE_EQ(a.duration(), c.duration);
        EXPECT_DOUBLE_EQ(a.scaleDuration(), 0.82 * c.duration);
        EXPECT_DOUBLE_EQ(a.breathDuration(), 0.7 * c.duration);
        EXPECT_EQ(a.breathes(), c.breathes);
        ASSERT_EQ(a.path().size(), 58u) << "57 points and the return to the first";
        double maxX = 0, maxY = 0;
        for (const auto& p : a.path()) {
            maxX = std::max(maxX, std::abs(p.x - 500));
            maxY = std::max(maxY, std::abs(p.y - 250));
        }
        // Offsets are measured from the centre (500, 250). For index 1 the reach is 1000 * 0.085 =
        // 85, so the farthest path point must lie above 51 and at most at 85.
        EXPECT_LE(maxX, W * c.ax * 1.0 + 1e-9);
        EXPECT_GT(maxX, W * c.ax * 0.6);
        EXPECT_LE(maxY, H * c.ay * 1.0 + 1e-9);
        // A breathing lobe grows to 1.18 in x and 1 + 0.84 * 0.18 = 1.1512 in y; the abyss shadow
        // gets only 1.04 and 1.0336.
        const double g = c.breathes ? 0.18 : 0.04;
        EXPECT_NEAR(a.scaleXValues()[1], 1 + g, 1e-12);
        EXPECT_NEAR(a.scaleYValues()[3], 1 + 0.84 * g, 1e-12);
    }
    // The ambient lift breathes deeper (0.34) than the blooms (0.22).
    const TanuOceanAnimation ambient(lobes[3], 3, {0, 0}, W, H);
    // The float literal is widened on purpose: 0.34f differs from 0.34 by more than 1e-9, which
    // the tolerance of 1e-12 would reject.
    EXPECT_NEAR(ambient.breathValues()[2], 1 - double(0.34f), 1e-12);
    const TanuOceanAnimation bloom(lobes[1], 1, {0, 0}, W, H);
    EXPECT_NEAR(bloom.breathValues()[2], 1 - double(0.22f), 1e-12);
}

TEST(TanuOceanAnimationTest, KeyFramesAreEasedOverTheWholeRunAndLoop)
{
    EXPECT_NEAR(TanuOceanAnimation::easeInEaseOut(0), 0, 1e-12);
    EXPECT_NEAR(TanuOceanAnimation::easeInEaseOut(0.5), 0.5, 1e-9);
    EXPECT_NEAR(TanuOceanAnimation::easeInEaseOut(1), 1, 1e-9);
    EXPECT_LT(TanuOceanAnimation::easeInEaseOut(0.25), 0.25) << "slow in";
    // Five values span four equal steps, 2 s each in a run of 8 s. At 2 s the linear position
    // would be exactly the second value, 2; easing the whole run holds it between 1 and 2.
    const std::vector<double> values{1, 2, 1, 0, 1};
    EXPECT_NEAR(TanuOceanAnimation::keyFrameValue(values, 8, 0), 1, 1e-9);
    EXPECT_NEAR(TanuOceanAnimation::keyFrameValue(values, 8, 4), 1, 1e-6) << "half-way is the middle key frame";
    EXPECT_NEAR(TanuOceanAnimation::keyFrameValue(values, 8, 8 + 4), 1, 1e-6) << "loops";
    // A quarter of the time is not yet the second key frame: the curve starts slowly.
    EXPECT_LT(TanuOceanAnimation::keyFrameValue(values, 8, 2), 2);
    EXPECT_GT(TanuOceanAnimation::keyFrameValue(values, 8, 2), 1);
}

TEST(TanuOceanAnimationTest, PositionMovesAtAnEvenPaceAndReturns)
{
    const auto lobes = TanuAtmosphereComposer::lobes(TanuBackgroundAtmosphere::sidebarBloom);
    const TanuOceanAnimation a(lobes[1], 1, {60, 200}, 1000, 600);
    const auto start = a.sample(0).position;
    EXPECT_NEAR(start.x, a.path().front().x, 1e-9);
    const auto loop = a.sample(a.duration()).position;
    EXPECT_NEAR(loop.x, start.x, 1e-6);
    EXPECT_NEAR(loop.y, start.y, 1e-6);
    // Equal times cover equal distances.
    const auto distance = [&](double t0, double t1) {
        // Sums 200 short chords, which approximates the length travelled along the curve, not the
        // straight line between the two ends.
        double d = 0;
        auto p = a.sample(t0).position;
        for (int i = 1; i <= 200; ++i) {
            const auto q = a.sample(t0 + (t1 - t0) * i / 200).position;
            d += std::hypot(q.x - p.x, q.y - p.y);
            p = q;
        }
        return d;
    };
    // Two separate one-second windows may differ by 2 % of the first, which leaves room for the
    // chord approximation.
    EXPECT_NEAR(distance(0, 1), distance(5, 6), distance(0, 1) * 0.02);
}
