/*
 * Supplies the fixed layout of each window background and the arithmetic that moves and colours
 * it. baseCanvas() and lobes() look up constants by atmosphere, and baseGradientStops() joins a
 * canvas spec with a palette. animatedLobe() computes a lobe from its resting form and the time,
 * keeping no state, so frames can be drawn in any order or skipped. It must be given the resting
 * lobe each time; feeding back its own result would add up the offsets.
 */
#include "kit/Design/TanuAtmosphereComposer.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

namespace {

using A = TanuBackgroundAtmosphere;
using R = TanuGlowColorRole;

TanuRegionalGlowLobe lobe(R role, double x, double y, double rx, double ry, double peak)
{
    // The abyss shadow is the one role that doesn't scale with intensity; animatedLobe() and
    // effectivePeakOpacity() both branch on this flag.
    return {role, {x, y}, rx, ry, peak, role != R::abyssShadow};
}

} // namespace

TanuBaseCanvasSpec TanuAtmosphereComposer::baseCanvas(TanuBackgroundAtmosphere atmosphere)
{
    switch (atmosphere) {
    case A::auroraCanopy:
        return {{0.25, 0}, {0.75, 1}, true, false};
    case A::horizonDrift:
        return {{0.5, 0}, {0.5, 1}, false, true};
    case A::cornerSanctuary:
        return {{0, 0}, {1, 1}, true, true};
    case A::stageSpotlight:
        return {{0.2, 0.2}, {0.9, 0.9}, true, false};
    // `automatic` isn't resolved here; it shares the sidebar bloom layout, as it does in lobes().
    case A::automatic:
    case A::sidebarBloom:
        break;
    }
    return {{0.05, 0.15}, {0.95, 0.85}, true, false};
}

std::vector<TanuRegionalGlowLobe> TanuAtmosphereComposer::lobes(TanuBackgroundAtmosphere atmosphere)
{
    switch (atmosphere) {
    case A::auroraCanopy:
        return {lobe(R::abyssShadow, 0.48, 0.88, 0.42, 0.38, 0.72), lobe(R::primaryBloom, 0.08, 0.22, 0.36, 0.4, 0.68),
                lobe(R::secondaryBloom, 0.94, 0.74, 0.34, 0.42, 0.66),
                lobe(R::ambientLift, 0.9, 0.18, 0.26, 0.28, 0.4)};
    case A::horizonDrift:
        return {lobe(R::abyssShadow, 0.52, 0.12, 0.46, 0.38, 0.74), lobe(R::primaryBloom, 0.08, 0.78, 0.36, 0.42, 0.7),
                lobe(R::secondaryBloom, 0.94, 0.72, 0.34, 0.42, 0.66),
                lobe(R::ambientLift, 0.06, 0.24, 0.26, 0.3, 0.4)};
    case A::cornerSanctuary:
        return {lobe(R::abyssShadow, 0.5, 0.5, 0.38, 0.38, 0.7), lobe(R::primaryBloom, 0.06, 0.24, 0.34, 0.42, 0.7),
                lobe(R::secondaryBloom, 0.95, 0.78, 0.34, 0.42, 0.68),
                lobe(R::ambientLift, 0.95, 0.24, 0.26, 0.3, 0.42)};
    case A::stageSpotlight:
        return {lobe(R::abyssShadow, 0.52, 0.28, 0.4, 0.38, 0.7), lobe(R::primaryBloom, 0.06, 0.48, 0.34, 0.44, 0.7),
                lobe(R::secondaryBloom, 0.95, 0.34, 0.34, 0.42, 0.68),
                lobe(R::ambientLift, 0.88, 0.88, 0.3, 0.28, 0.42)};
    case A::automatic:
    case A::sidebarBloom:
        break;
    }
    return {lobe(R::abyssShadow, 0.84, 0.14, 0.44, 0.44, 0.74), lobe(R::primaryBloom, 0.06, 0.34, 0.34, 0.44, 0.7),
            lobe(R::secondaryBloom, 0.95, 0.68, 0.32, 0.42, 0.66), lobe(R::ambientLift, 0.1, 0.86, 0.28, 0.3, 0.42)};
}

TanuRegionalGlowLobe TanuAtmosphereComposer::animatedLobe(const TanuRegionalGlowLobe& lobe, int index, double time,
                                                          TanuBackgroundMotion motion)
{
    if (motion == TanuBackgroundMotion::static_)
        return lobe;
    const double t = time;
    // Offsets each lobe's waves by its index so that they don't move in step; a lobe must keep its
    // index between frames or it jumps.
    const double phase = 1.65 * index;
    TanuRegionalGlowLobe out = lobe;
    if (lobe.scalesWithIntensity) {
        // Indexes 0, 1 and 2 drift at 0.68, 0.57 and 0.46, and index 3 starts again at 0.68.
        const double rate = 0.68 - (index % 3) * 0.11;
        const bool central = lobe.center.x > 0.2 && lobe.center.x < 0.8;
        // The weights 0.76 and 0.24 add up to 1, so the shift stays within 0.22 for a central lobe
        // and 0.08 for one near a side. Vertically the limits are 0.1 and 0.26, so side lobes
        // travel mainly up and down.
        out.center.x +=
            (0.76 * std::sin(phase + t * rate) + 0.24 * std::cos(t * 0.62 * rate - phase)) * (central ? 0.22 : 0.08);
        out.center.y += (0.74 * std::cos(1.1 * phase + t * 0.92 * rate) + 0.26 * std::sin(phase + t * 1.45 * rate)) *
                        (central ? 0.1 : 0.26);
        const double a = std::sin(0.55 * t + 1.5 * phase);
        // The opposite signs make the lobe flatten as it widens: at a = 1 it is 15% wider and 11%
        // lower.
        out.radiusX = lobe.radiusX * (1 + 0.15 * a);
        out.radiusY = lobe.radiusY * (1 - 0.11 * a);
        const double b = std::sin(0.72 * t + phase);
        const double k = lobe.role == R::ambientLift ? 0.24 : 0.14;
        // A bloom with peak 0.7 swings between 0.602 and 0.798; the cap only holds back stronger
        // peaks.
        out.peakOpacity = std::min(lobe.peakOpacity * (1 + b * k), 0.82);
    } else {
        // The shadow just sways by up to 0.03 and keeps its size and opacity.
        out.center.x += 0.03 * std::sin(0.34 * t + phase);
        out.center.y += 0.03 * std::cos(0.28 * t + 1.2 * phase);
    }
    return out;
}

std::array<TanuGradientStop, 3> TanuAtmosphereComposer::baseGradientStops(const TanuBaseCanvasSpec& spec,
                                                                          const TanuAtmospherePalette& palette)
{
    const TanuColor shadow = palette.shadow(), abyss = palette.abyss();
    // With shadow at both ends the abyss colour sits near the middle. With one shadow end, the
    // other end is abyss too, so the stretch between it and 0.62 is a flat colour.
    const double middle = spec.usesShadowLeading && spec.usesShadowTrailing ? 0.52 : 0.62;
    return {
        {{spec.usesShadowLeading ? shadow : abyss, 0}, {abyss, middle}, {spec.usesShadowTrailing ? shadow : abyss, 1}}};
}

double TanuAtmosphereComposer::effectivePeakOpacity(const TanuRegionalGlowLobe& lobe, double intensity)
{
    // A peak of 0.7 at intensity 1.5 would be 1.05 and is held at 0.92; a shadow keeps its peak
    // even at intensity 0.
    return lobe.scalesWithIntensity ? std::min(lobe.peakOpacity * intensity, 0.92) : lobe.peakOpacity;
}

} // namespace tanu::kit
