#pragma once

#include "kit/Design/TanuColor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tanu::kit {

// The radial fall-off every glow lobe shares: nine stops from the centre to the edge.
class TanuRetinaGradientFactory {
  public:
    static const std::array<double, 9>& radialLocations();
    static const std::array<double, 9>& falloffWeights();

    // The nine stop colours of a lobe in the 24-bit colour `hex`: alpha is the
    // peak (clamped to 0–1, 0 for a peak of 0 or below) times each weight.
    static std::vector<TanuColor> radialColors(uint32_t hex, double peakOpacity);
};

} // namespace tanu::kit
