/*
 * Decides how details stand out from the body: as holes in white glass, as accent or paper colour
 * otherwise.
 */
#include "kit/Design/TanuEmblemTone.h"

#include <algorithm>

namespace tanu::kit {

const TanuEmblemTone& TanuEmblemTone::whiteGlass()
{
    static const TanuEmblemTone tone{whiteColor(0.98), whiteColor(0.72), true};
    return tone;
}

TanuFlatPaint TanuEmblemTone::onPrimaryAccent() const
{
    return isWhiteGlass ? TanuFlatPaint::cutout(0.86) : accent();
}

TanuFlatPaint TanuEmblemTone::cutout(double x) const
{
    // For example, 0.4 gives 0.46, raised to 0.55; 0.9 gives 1.035, held at 1.
    if (isWhiteGlass)
        return TanuFlatPaint::cutout(std::min(std::max(x * 1.15, 0.55), 1.0));
    return TanuFlatPaint::color(paperColor.withAlpha(x));
}

} // namespace tanu::kit
