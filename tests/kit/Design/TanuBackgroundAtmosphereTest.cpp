/*
 * Checks how a background is chosen and then composed. An automatic atmosphere is first resolved
 * from the bundle identifier or the palette, and the composer then turns the concrete result into
 * a base gradient and four glow lobes. Further tests follow a lobe through opacity scaling, radial
 * colour stops and motion over time. The expected numbers are written out as formulas, so a
 * changed constant in the composer has to be changed here as well.
 */
#include "kit/Design/TanuBackgroundAtmosphere.h"
#include "kit/Design/TanuAtmosphereComposer.h"
#include "kit/Design/TanuProductPalette.h"
#include "kit/Design/TanuRetinaGradientFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tanu::kit {
namespace {

using A = TanuBackgroundAtmosphere;
using P = TanuProductPalette;

TEST(TanuBackgroundAtmosphere, RawValues)
{
    for (auto atmosphere : allBackgroundAtmospheres())
        EXPECT_EQ(backgroundAtmosphereFromRawValue(rawValue(atmosphere)), atmosphere);
    EXPECT_EQ(rawValue(A::cornerSanctuary), "cornerSanctuary");
    EXPECT_FALSE(backgroundAtmosphereFromRawValue("Automatic"));
    EXPECT_EQ(rawValue(TanuBackgroundMotion::static_), "static");
    EXPECT_EQ(backgroundMotionFromRawValue("oceanDrift"), TanuBackgroundMotion::oceanDrift);
    EXPECT_EQ(glowColorRoleFromRawValue("abyssShadow"), TanuGlowColorRole::abyssShadow);
    EXPECT_EQ(concreteBackgroundAtmospheres().front(), A::sidebarBloom);
}

TEST(TanuBackgroundAtmosphere, Fnv1a64)
{
    // With no input the hash is the 64-bit FNV offset basis itself. The hash must stay stable
    // between runs and builds, since automatic resolution takes its remainder to pick an
    // atmosphere.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);
}

TEST(TanuBackgroundAtmosphere, Resolution)
{
    struct Case {
        A atmosphere;
        P palette;
        std::optional<std::string_view> bundleIdentifier;
        A expected;
    };
    // An explicit atmosphere wins outright. For automatic, an identifier under the com.tanuforge.
    // or dev.tanuforge. prefix is trimmed, lower-cased and hashed, and the remainder picks a
    // concrete atmosphere: 3 gives cornerSanctuary and 4 gives stageSpotlight. Other identifiers,
    // a missing one, an empty one and the bare "com.tanuforge" expect the palette's default, such
    // as horizonDrift for deepAmber.
    const Case cases[] = {
        // fnv1a64("com.tanuforge.tanupdf") % 5 == 3, fnv1a64("dev.tanuforge.quillscope") % 5 == 4.
        {A::automatic, P::deepAmber, "com.tanuforge.tanupdf", A::cornerSanctuary},
        {A::automatic, P::deepAmber, "  COM.TanuForge.TanuPDF\n", A::cornerSanctuary},
        {A::automatic, P::deepViolet, "dev.tanuforge.quillscope", A::stageSpotlight},
        {A::automatic, P::deepAmber, "com.example.tanupdf", A::horizonDrift},
        {A::automatic, P::deepCobalt, std::nullopt, A::cornerSanctuary},
        {A::automatic, P::deepEmerald, "com.tanuforge", A::auroraCanopy},
        {A::automatic, P::deepCoral, "", A::stageSpotlight},
        {A::horizonDrift, P::deepViolet, "com.tanuforge.tanupdf", A::horizonDrift},
        {A::sidebarBloom, P::deepAmber, std::nullopt, A::sidebarBloom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.atmosphere, c.palette, c.bundleIdentifier), c.expected)
            << rawValue(c.atmosphere) << " " << c.bundleIdentifier.value_or("(none)");
}

TEST(TanuAtmosphereComposer, CanvasAndLobes)
{
    const auto corner = TanuAtmosphereComposer::baseCanvas(A::cornerSanctuary);
    EXPECT_EQ(corner, (TanuBaseCanvasSpec{{0, 0}, {1, 1}, true, true}));
    const auto palette = atmospherePalette(P::deepCobalt);
    const auto stops = TanuAtmosphereComposer::baseGradientStops(corner, palette);
    // With both shadow flags set, the gradient runs from shadow through abyss just past the middle
    // and back to shadow.
    EXPECT_EQ(stops[0], (TanuGradientStop{palette.shadow(), 0}));
    EXPECT_EQ(stops[1], (TanuGradientStop{palette.abyss(), 0.52}));
    EXPECT_EQ(stops[2], (TanuGradientStop{palette.shadow(), 1}));
    for (auto atmosphere : concreteBackgroundAtmospheres()) {
        const auto spec = TanuAtmosphereComposer::baseCanvas(atmosphere);
        EXPECT_EQ(spec.usesShadowLeading && spec.usesShadowTrailing, atmosphere == A::cornerSanctuary);
        const auto lobes = TanuAtmosphereComposer::lobes(atmosphere);
        ASSERT_EQ(lobes.size(), 4u);
        const TanuGlowColorRole roles[] = {TanuGlowColorRole::abyssShadow, TanuGlowColorRole::primaryBloom,
                                           TanuGlowColorRole::secondaryBloom, TanuGlowColorRole::ambientLift};
        // The order of the lobes is part of the contract, because animatedLobe takes the index as
        // well as the lobe. Index 0 darkens rather than glows, so its opacity stays out of the
        // intensity scaling.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lobes[i].role, roles[i]);
            EXPECT_EQ(lobes[i].scalesWithIntensity, i > 0);
        }
        EXPECT_EQ(lobes[2].radiusY, 0.42);
    }
    // The composer does no resolving of its own: an automatic value that reaches it is drawn as
    // sidebarBloom, whatever the palette or bundle identifier. Call resolved() first to get the
    // intended atmosphere.
    EXPECT_EQ(TanuAtmosphereComposer::lobes(A::automatic), TanuAtmosphereComposer::lobes(A::sidebarBloom));
    EXPECT_EQ(TanuAtmosphereComposer::baseCanvas(A::automatic), TanuAtmosphereComposer::baseCanvas(A::sidebarBloom));
    EXPECT_EQ(TanuAtmosphereComposer::lobes(A::stageSpotlight)[3],
              (TanuRegionalGlowLobe{TanuGlowColorRole::ambientLift, {0.88, 0.88}, 0.3, 0.28, 0.42, true}));
}

TEST(TanuAtmosphereComposer, GlowFalloff)
{
    const auto lobes = TanuAtmosphereComposer::lobes(A::sidebarBloom);
    EXPECT_DOUBLE_EQ(TanuAtmosphereComposer::effectivePeakOpacity(lobes[1], 1.35), 0.92); // 0.7 × 1.35 capped
    EXPECT_DOUBLE_EQ(TanuAtmosphereComposer::effectivePeakOpacity(lobes[1], 0.5), 0.35);
    // The abyss lobe keeps its 0.74 at intensity 1.35, because it does not scale.
    EXPECT_DOUBLE_EQ(TanuAtmosphereComposer::effectivePeakOpacity(lobes[0], 1.35), 0.74);

    const auto colors = TanuRetinaGradientFactory::radialColors(0x994216, 0.5);
    ASSERT_EQ(colors.size(), 9u);
    EXPECT_EQ(colors[0], colorFromHex(0x994216, 0.5));
    // The third of the nine stops keeps 0.72 of the peak: 0.5 × 0.72 = 0.36.
    EXPECT_DOUBLE_EQ(colors[2].a, 0.36);
    EXPECT_EQ(colors[8].a, 0);
    // A zero, negative or NaN peak gives fully transparent stops, and a peak above 1 is held at 1,
    // so no stop gets an alpha outside 0 to 1.
    for (double peak : {0.0, -1.0, std::nan("")})
        for (const auto& c : TanuRetinaGradientFactory::radialColors(0xFFFFFF, peak))
            EXPECT_EQ(c.a, 0);
    EXPECT_EQ(TanuRetinaGradientFactory::radialColors(0xFFFFFF, 3)[0].a, 1);
}

TEST(TanuAtmosphereComposer, AnimatedLobe)
{
    const auto lobes = TanuAtmosphereComposer::lobes(A::horizonDrift);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TanuAtmosphereComposer::animatedLobe(lobes[i], i, 12.5, TanuBackgroundMotion::static_), lobes[i]);

    // A scaling, non-central lobe (x 0.06) at index 3, t = 2.
    const double t = 2, phase = 1.65 * 3, rate = 0.68;
    // The phase grows with the index (1.65 × 3 = 4.95 here), which keeps the lobes out of step
    // with each other. The sine and cosine weights add up to 1 on each axis, so the centre strays
    // at most 0.08 sideways and 0.26 vertically.
    const auto moved = TanuAtmosphereComposer::animatedLobe(lobes[3], 3, t, TanuBackgroundMotion::oceanDrift);
    EXPECT_DOUBLE_EQ(moved.center.x,
                     0.06 + (0.76 * std::sin(phase + t * rate) + 0.24 * std::cos(t * 0.62 * rate - phase)) * 0.08);
    EXPECT_DOUBLE_EQ(
        moved.center.y,
        0.24 + (0.74 * std::cos(1.1 * phase + t * 0.92 * rate) + 0.26 * std::sin(phase + t * 1.45 * rate)) * 0.26);
    // Both radii use the same wave with opposite signs, so the lobe widens as it flattens. The
    // opacity cap is not reached here, since 0.4 × 1.24 is 0.496.
    const double a = std::sin(0.55 * t + 1.5 * phase), b = std::sin(0.72 * t + phase);
    EXPECT_DOUBLE_EQ(moved.radiusX, 0.26 * (1 + 0.15 * a));
    EXPECT_DOUBLE_EQ(moved.radiusY, 0.3 * (1 - 0.11 * a));
    EXPECT_DOUBLE_EQ(moved.peakOpacity, std::min(0.4 * (1 + b * 0.24), 0.82));
    EXPECT_EQ(moved.role, TanuGlowColorRole::ambientLift);

    // The central abyss lobe only wanders a little.
    const auto still = TanuAtmosphereComposer::animatedLobe(lobes[0], 0, t, TanuBackgroundMotion::oceanDrift);
    EXPECT_DOUBLE_EQ(still.center.x, 0.52 + 0.03 * std::sin(0.34 * t));
    EXPECT_DOUBLE_EQ(still.center.y, 0.12 + 0.03 * std::cos(0.28 * t));
    EXPECT_EQ(still.radiusX, lobes[0].radiusX);
    EXPECT_EQ(still.peakOpacity, lobes[0].peakOpacity);

    // Peaks never pass 0.82 while breathing.
    TanuRegionalGlowLobe bright = lobes[1];
    // Starting at 0.8, a swing of 0.24 as above would reach 0.992, so this lobe does run into the
    // cap. Twenty seconds cover more than two periods of the 0.72 wave.
    bright.peakOpacity = 0.8;
    for (double time = 0; time < 20; time += 0.37)
        EXPECT_LE(TanuAtmosphereComposer::animatedLobe(bright, 1, time, TanuBackgroundMotion::oceanDrift).peakOpacity,
                  0.82);
}

} // namespace
} // namespace tanu::kit
