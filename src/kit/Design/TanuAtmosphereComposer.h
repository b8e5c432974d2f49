#pragma once

#include "kit/Design/TanuAtmospherePalette.h"
#include "kit/Design/TanuBackgroundAtmosphere.h"
#include "kit/Design/TanuBackgroundMotion.h"
#include "kit/Design/TanuColor.h"
#include "kit/Design/TanuRegionalGlowLobe.h"
#include "platform/graphics/Geometry.h"

#include <array>
#include <vector>

namespace tanu::kit {

// The axial base gradient of an atmosphere, in unit canvas coordinates.
struct TanuBaseCanvasSpec {
    platform::Point startPoint;
    platform::Point endPoint;
    // The first (leading) or last (trailing) stop is the shadow colour instead of the abyss colour.
    bool usesShadowLeading = false;
    bool usesShadowTrailing = false;

    friend bool operator==(const TanuBaseCanvasSpec&, const TanuBaseCanvasSpec&) = default;
};

// One colour stop of the base canvas gradient.
struct TanuGradientStop {
    TanuColor color;
    double location = 0;
    friend bool operator==(const TanuGradientStop&, const TanuGradientStop&) = default;
};

// The pure composition of a window background: base canvas and glow lobes per
// atmosphere, and how the lobes glow and move.
class TanuAtmosphereComposer {
  public:
    static TanuBaseCanvasSpec baseCanvas(TanuBackgroundAtmosphere atmosphere);

    // Four lobes, in the order abyss shadow, primary bloom, secondary bloom, ambient lift.
    static std::vector<TanuRegionalGlowLobe> lobes(TanuBackgroundAtmosphere atmosphere);

    // The lobe at `time` seconds of a continuous drift (unchanged for static motion).
    static TanuRegionalGlowLobe animatedLobe(const TanuRegionalGlowLobe& lobe, int index, double time,
                                             TanuBackgroundMotion motion);

    // The three opaque stops of the base gradient built from `spec` and a palette.
    static std::array<TanuGradientStop, 3> baseGradientStops(const TanuBaseCanvasSpec& spec,
                                                             const TanuAtmospherePalette& palette);

    // The opacity at a lobe's centre for a background intensity: scaling lobes
    // are multiplied and capped at 0.92, the others keep their peak.
    static double effectivePeakOpacity(const TanuRegionalGlowLobe& lobe, double intensity);
};

} // namespace tanu::kit
