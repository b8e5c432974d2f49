#pragma once

#include "kit/Design/TanuColor.h"
#include "kit/Design/TanuFlatPaint.h"

namespace tanu::kit {

// The colouring of one emblem. White glass (the renderer's own) is white and
// partly transparent with details knocked out as holes; flat paints details in
// the accent or a light paper colour on the primary colour.
struct TanuEmblemTone {
    TanuColor primaryColor;
    TanuColor accentColor;
    bool isWhiteGlass = false;

    // The light paper colour (#EEF1F7) flat details are painted in.
    static constexpr TanuColor paperColor{238 / 255.0, 241 / 255.0, 247 / 255.0, 1};

    // Primary white at 0.98, accent white at 0.72.
    static const TanuEmblemTone& whiteGlass();
    static TanuEmblemTone flatLight(TanuColor primary, TanuColor accent) { return {primary, accent, false}; }

    TanuFlatPaint primary() const { return TanuFlatPaint::color(primaryColor); }
    TanuFlatPaint accent() const { return TanuFlatPaint::color(accentColor); }
    TanuFlatPaint mid() const { return primaryAlpha(0.46); }
    TanuFlatPaint soft() const { return primaryAlpha(isWhiteGlass ? 0.16 : 0.11); }
    TanuFlatPaint stroke() const { return primaryAlpha(isWhiteGlass ? 0.42 : 0.28); }
    // The colours with their opacity replaced (not multiplied).
    TanuFlatPaint primaryAlpha(double alpha) const { return TanuFlatPaint::color(primaryColor.withAlpha(alpha)); }
    TanuFlatPaint accentAlpha(double alpha) const { return TanuFlatPaint::color(accentColor.withAlpha(alpha)); }
    // An accent detail on the primary body.
    TanuFlatPaint onPrimaryAccent() const;
    // A detail on the primary body: a hole of min(max(1.15 x, 0.55), 1) in
    // white glass, the paper colour at opacity x in flat.
    TanuFlatPaint cutout(double x) const;
};

} // namespace tanu::kit
