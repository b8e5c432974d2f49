/*
 * Drives the backdrop engine without a window or real time. A fixture feeds it visibility, size
 * and a hand-moved clock, then the tests read its lobe layers and its counters for rebuilds,
 * layouts and animation starts. The counters show how much work a change caused: a new intensity
 * rebuilds the layers, a motion change only lays them out again, and grain does neither. Animation
 * time starts from zero whenever the animations are attached again.
 */
#include "kit-ui/Backdrop/TanuBackdropEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tanu::kit::TanuBackgroundAtmosphere;
using tanu::kit::TanuBackgroundMotion;
using tanu::kit::TanuProductPalette;
using tanu::kit::ui::TanuBackdropEngine;
using Config = TanuBackdropEngine::Configuration;
using Visibility = TanuBackdropEngine::Visibility;

namespace {

// Sets just the two flags that motion needs; the remaining ones keep defaults that don't block it.
// Each visibility case starts from this state.
Visibility seen()
{
    Visibility v;
    v.inWindow = true;
    v.windowVisible = true;
    return v;
}

// The engine's clock reads now through the captured this, so now has to be declared first and a
// Fixture must not be copied or moved: the copy's engine would still read the old object's time.
struct Fixture {
    double now = 100;
    TanuBackdropEngine engine{Config{TanuProductPalette::deepIndigo, TanuBackgroundAtmosphere::sidebarBloom},
                              std::nullopt, [this] { return now; }};
    Fixture()
    {
        engine.setVisibility(seen());
        // The expected positions and sizes in the layout tests are worked out from this 1000 × 600
        // area.
        engine.movedToWindow(1000, 600);
    }
};

} // namespace

TEST(TanuBackdropEngineTest, IntensityIsClamped)
{
    // Values are held between 0 and 1.35. NaN needs its own row because it compares false with
    // both bounds, and it must come out as 0.
    const struct {
        double in, out;
    } cases[] = {{2, 1.35}, {1.35, 1.35}, {1, 1}, {0, 0}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TanuBackdropEngine::clampedIntensity(c.in), c.out) << c.in;
}

TEST(TanuBackdropEngineTest, MotionRunsOnlyWhileSomeoneCanSee)
{
    // The first row changes nothing and runs. Each other row breaks exactly one condition, so a
    // failure names the condition that was missed.
    const struct {
        const char* what;
        void (*change)(Visibility&, Config&);
        bool runs;
    } cases[] = {
        {"visible window, ocean drift", [](Visibility&, Config&) {}, true},
        {"static motion", [](Visibility&, Config& c) { c.motion = TanuBackgroundMotion::static_; }, false},
        {"reduce motion", [](Visibility&, Config& c) { c.reduceMotion = true; }, false},
        {"screen asleep", [](Visibility& v, Config&) { v.screenAsleep = true; }, false},
        {"application hidden", [](Visibility& v, Config&) { v.applicationHidden = true; }, false},
        {"low-power mode", [](Visibility& v, Config&) { v.lowPowerMode = true; }, false},
        {"software renderer", [](Visibility& v, Config&) { v.softwareRenderer = true; }, false},
        {"not in a window", [](Visibility& v, Config&) { v.inWindow = false; }, false},
        {"window hidden", [](Visibility& v, Config&) { v.windowVisible = false; }, false},
        {"window minimised", [](Visibility& v, Config&) { v.windowMinimized = true; }, false},
        {"window occluded", [](Visibility& v, Config&) { v.windowOccluded = true; }, false},
    };
    for (const auto& c : cases) {
        // A fresh engine per row keeps one broken condition from leaking into the next.
        Fixture f;
        Visibility v = seen();
        Config config = f.engine.configuration();
        c.change(v, config);
        f.engine.update(config);
        f.engine.setVisibility(v);
        EXPECT_EQ(f.engine.shouldRunMotion(), c.runs) << c.what;
        EXPECT_EQ(f.engine.isAnimating(), c.runs) << c.what;
        for (const auto& layer : f.engine.lobeLayers())
            EXPECT_EQ(layer.animation.has_value(), c.runs) << c.what << ": every lobe or none";
    }
}

TEST(TanuBackdropEngineTest, PlaybackNeverRestartsRunningAnimations)
{
    Fixture f;
    ASSERT_TRUE(f.engine.isAnimating());
    const int attaches = f.engine.attachCount();
    f.now += 5;
    f.engine.setVisibility(seen());
    // Neither the repeated visibility nor the explicit playback call may attach again. The clock
    // went from 100 to 105, so the running animations stand at 5.
    f.engine.updateAnimationPlayback();
    EXPECT_EQ(f.engine.attachCount(), attaches);
    EXPECT_DOUBLE_EQ(f.engine.animationTime(), 5);

    // Hiding the application removes them; showing it again starts them from the beginning.
    Visibility hidden = seen();
    hidden.applicationHidden = true;
    f.engine.setVisibility(hidden);
    EXPECT_FALSE(f.engine.isAnimating());
    f.now += 3;
    f.engine.setVisibility(seen());
    EXPECT_TRUE(f.engine.isAnimating());
    EXPECT_EQ(f.engine.attachCount(), attaches + 1);
    // Time doesn't resume: a continued animation would stand at 5, or at 8 if the hidden seconds
    // counted.
    EXPECT_DOUBLE_EQ(f.engine.animationTime(), 0);
}

TEST(TanuBackdropEngineTest, SmallResizesAreIgnored)
{
    Fixture f;
    const int layouts = f.engine.layoutCount(), attaches = f.engine.attachCount();
    f.now += 2;
    // A change of 0.4 points is dropped and the animations keep running.
    f.engine.resize(1000.4, 600);
    EXPECT_EQ(f.engine.layoutCount(), layouts);
    EXPECT_DOUBLE_EQ(f.engine.animationTime(), 2);
    // The size is compared with the last one laid out, not the last one passed in: 1000.6 is 0.6
    // away from 1000 but only 0.2 from the ignored 1000.4.
    f.engine.resize(1000.6, 600);
    EXPECT_EQ(f.engine.layoutCount(), layouts + 1);
    EXPECT_EQ(f.engine.attachCount(), attaches + 1);
    EXPECT_DOUBLE_EQ(f.engine.animationTime(), 0) << "a real resize restarts the animations";
}

TEST(TanuBackdropEngineTest, LayoutFollowsTheLobesAndTheFocalShift)
{
    Fixture f;
    // This has to be a copy, because the update below changes the layers in place; the later
    // reference sees the new values.
    const auto before = f.engine.lobeLayers();
    Config config = f.engine.configuration();
    // The shift is a fraction of the width: 0.1 of 1000 moves a lobe by 100 points, and the first
    // layer by 25.
    config.focalShiftWidth = 0.1;
    f.engine.update(config);
    const auto& after = f.engine.lobeLayers();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NEAR(after[0].position.x - before[0].position.x, 25, 1e-9) << "abyss shadow takes a quarter";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(after[i].position.x - before[i].position.x, 100, 1e-9) << i;
    // sidebarBloom primary bloom: centre (0.06, 0.34), radii 0.34 × 0.44.
    EXPECT_NEAR(before[1].position.y, 600 * 0.34, 1e-9);
    // Radii are fractions of the view, doubled to give the full size: 680 wide and 528 high.
    EXPECT_NEAR(before[1].width, 2 * 1000 * 0.34, 1e-9);
    EXPECT_NEAR(before[1].height, 2 * 600 * 0.44, 1e-9);

    // A view 2 points wide: a lobe of radiusX 0.34 gets width 2.
    f.engine.resize(2, 600);
    // The formula alone would give 2 × 2 × 0.34 = 1.36, so the width is held at a minimum of 2.
    EXPECT_EQ(f.engine.lobeLayers()[1].width, 2);
}

TEST(TanuBackdropEngineTest, OnlyPaletteAtmosphereAndIntensityRebuild)
{
    Fixture f;
    const int rebuilds = f.engine.rebuildCount(), layouts = f.engine.layoutCount();
    // The same config is changed step by step, so each update differs from the previous one in a
    // single field.
    Config config = f.engine.configuration();
    config.showGrain = true;
    f.engine.update(config);
    EXPECT_EQ(f.engine.rebuildCount(), rebuilds) << "grain changes nothing on screen";
    EXPECT_EQ(f.engine.layoutCount(), layouts);
    config.motion = TanuBackgroundMotion::static_;
    f.engine.update(config);
    EXPECT_EQ(f.engine.rebuildCount(), rebuilds);
    EXPECT_EQ(f.engine.layoutCount(), layouts + 1);
    config.intensity = 5; // stored as 1.35
    f.engine.update(config);
    // The clamped value is what gets stored and compared, which is why passing 1.35 afterwards
    // counts as unchanged.
    EXPECT_EQ(f.engine.configuration().intensity, 1.35);
    EXPECT_EQ(f.engine.rebuildCount(), rebuilds + 1);
    config.intensity = 1.35;
    f.engine.update(config);
    EXPECT_EQ(f.engine.rebuildCount(), rebuilds + 1) << "the same clamped value is no change";
}

TEST(TanuBackdropEngineTest, IntensityZeroLeavesOnlyTheAbyssShadow)
{
    Fixture f;
    Config config = f.engine.configuration();
    config.intensity = 0;
    f.engine.update(config);
    const auto& layers = f.engine.lobeLayers();
    // The first layer doesn't scale with intensity and keeps its 0.74, while the other three
    // become fully transparent.
    EXPECT_NEAR(layers[0].colors.front().a, 0.74, 1e-9);
    for (size_t i = 1; i < 4; ++i)
        for (const auto& color : layers[i].colors)
            EXPECT_EQ(color.a, 0);
    config.intensity = 1.35;
    f.engine.update(config);
    // Uncapped, the product would be 0.945.
    EXPECT_NEAR(f.engine.lobeLayers()[1].colors.front().a, 0.92, 1e-9) << "0.7 × 1.35 capped at 0.92";
}

TEST(TanuBackdropEngineTest, AutomaticAtmosphereFollowsTheBundle)
{
    // The atmosphere is read straight after construction, so this needs no window, size or moving
    // clock.
    const auto resolvedFor = [](std::optional<std::string> bundle, TanuProductPalette palette) {
        TanuBackdropEngine e(Config{palette, TanuBackgroundAtmosphere::automatic}, std::move(bundle),
                             [] { return 0.0; });
        return e.resolvedAtmosphere();
    };
    // For a bundle the engine knows, the palette has no influence, so two different palettes must
    // agree.
    EXPECT_EQ(resolvedFor("com.tanuforge.tanupdf", TanuProductPalette::deepAmber),
              resolvedFor("com.tanuforge.tanupdf", TanuProductPalette::deepEmerald));
    // With no bundle, or one it doesn't know, the palette decides.
    EXPECT_EQ(resolvedFor(std::nullopt, TanuProductPalette::deepAmber), TanuBackgroundAtmosphere::horizonDrift);
    EXPECT_EQ(resolvedFor("org.other.app", TanuProductPalette::deepCobalt), TanuBackgroundAtmosphere::cornerSanctuary);
}
