#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>

namespace tanu::kit {

// An interface colour: sRGB components 0–1 and an opacity, not premultiplied.
using TanuColor = platform::Rgba;

// The sRGB colour 0xRRGGBB at the given opacity; bits 24–31 are ignored and
// the opacity is passed on unchanged.
constexpr TanuColor colorFromHex(uint32_t hex, double opacity)
{
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, opacity};
}

// White at the given opacity.
constexpr TanuColor whiteColor(double opacity)
{
    return {1, 1, 1, opacity};
}

} // namespace tanu::kit
