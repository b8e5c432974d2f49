/*
 * Loads a paint's blend mode and colours into a graphics context.
 */
#include "kit/Design/TanuFlatPaint.h"

#include "platform/graphics/GraphicsContext.h"

namespace tanu::kit {

void TanuFlatPaint::apply(platform::GraphicsContext& context) const
{
    // Normal is set explicitly, so a colour that follows a cut-out does not go on erasing.
    context.setBlendMode(kind_ == Kind::cutout ? platform::BlendMode::destinationOut : platform::BlendMode::normal);
    context.setFillColor(color_);
    context.setStrokeColor(color_);
}

} // namespace tanu::kit
