/*
 * Supplies the stop positions and colours of a radial glow. The two tables pair up by index, so a
 * change to one needs a matching change to the other.
 */
#include "kit/Design/TanuRetinaGradientFactory.h"

#include <algorithm>

namespace tanu::kit {

const std::array<double, 9>& TanuRetinaGradientFactory::radialLocations()
{
    static const std::array<double, 9> locations{0, 0.14, 0.28, 0.42, 0.56, 0.7, 0.83, 0.93, 1};
    return locations;
}

const std::array<double, 9>& TanuRetinaGradientFactory::falloffWeights()
{
    static const std::array<double, 9> weights{1.0, 0.9, 0.72, 0.52, 0.34, 0.19, 0.08, 0.02, 0.0};
    return weights;
}

std::vector<TanuColor> TanuRetinaGradientFactory::radialColors(uint32_t hex, double peakOpacity)
{
    // A NaN peak counts as no glow.
    double peak = peakOpacity > 0 ? std::min(peakOpacity, 1.0) : 0;
    std::vector<TanuColor> colors;
    colors.reserve(falloffWeights().size());
    // With a peak of 0.5, the stop at 0.28 gets alpha 0.5 * 0.72 = 0.36. The last weight of 0 lets
    // the glow end without a visible rim.
    for (double weight : falloffWeights())
        colors.push_back(colorFromHex(hex, peak * weight));
    return colors;
}

} // namespace tanu::kit
