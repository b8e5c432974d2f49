/*
 * Keeps a palette as packed integers and unpacks a colour each time it is asked for, always at
 * full opacity.
 */
#pragma once

#include "kit/Design/TanuColor.h"

#include <cstdint>

namespace tanu::kit {

// The five 24-bit sRGB colours (0xRRGGBB) of one product's animated atmosphere.
struct TanuAtmospherePalette {
    uint32_t abyssHex = 0;
    uint32_t shadowHex = 0;
    uint32_t primaryBloomHex = 0;
    uint32_t secondaryBloomHex = 0;
    uint32_t ambientLiftHex = 0;

    TanuColor abyss() const { return colorFromHex(abyssHex, 1); }
    TanuColor shadow() const { return colorFromHex(shadowHex, 1); }
    TanuColor primaryBloom() const { return colorFromHex(primaryBloomHex, 1); }
    TanuColor secondaryBloom() const { return colorFromHex(secondaryBloomHex, 1); }
    TanuColor ambientLift() const { return colorFromHex(ambientLiftHex, 1); }

    // Compares the stored integers, so bits above 0xFFFFFF count here although colorFromHex()
    // ignores them.
    friend bool operator==(const TanuAtmospherePalette&, const TanuAtmospherePalette&) = default;
};

} // namespace tanu::kit
