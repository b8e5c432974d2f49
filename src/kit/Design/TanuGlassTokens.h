#pragma once

#include "kit/Design/TanuColor.h"

namespace tanu::kit {

// The shared colour tokens of every view: translucent white glass surfaces,
// borders and text tones for a dark ground, three status colours and two accents.
struct TanuGlassTokens {
    static constexpr TanuColor surface1 = whiteColor(0.06);
    static constexpr TanuColor surface2 = whiteColor(0.10);
    static constexpr TanuColor surface3 = whiteColor(0.16);
    static constexpr TanuColor borderSubtle = whiteColor(0.14);
    static constexpr TanuColor borderStrong = whiteColor(0.28);
    static constexpr TanuColor textPrimary = whiteColor(0.96);
    static constexpr TanuColor textSecondary = whiteColor(0.72);
    static constexpr TanuColor textMuted = whiteColor(0.50);
    static constexpr TanuColor success = colorFromHex(0x3EE6A8, 1);
    static constexpr TanuColor warning = colorFromHex(0xFFB84D, 1);
    static constexpr TanuColor danger = colorFromHex(0xFF647C, 1);
    static constexpr TanuColor accentViolet = colorFromHex(0xA98BFF, 1);
    static constexpr TanuColor accentCyan = colorFromHex(0x38E8FF, 1);
};

} // namespace tanu::kit
