/*
 * Paints one path at a time on a borrowed context, applying paint and line settings under a state
 * guard so they don't carry over to the next shape.
 */
#include "kit/Design/TanuFlatCanvas.h"

#include "platform/graphics/GraphicsContext.h"

namespace tanu::kit {

using platform::GraphicsStateGuard;

void TanuFlatCanvas::fill(const TanuPath& path, const TanuFlatPaint& paint) const
{
    GraphicsStateGuard guard(context_);
    paint.apply(context_);
    // Without this, segments left from an earlier path would be painted too.
    context_.beginPath();
    path.addTo(context_);
    context_.fillPath(platform::FillRule::winding);
}

void TanuFlatCanvas::stroke(const TanuPath& path, const TanuFlatPaint& paint, double lineWidth) const
{
    GraphicsStateGuard guard(context_);
    paint.apply(context_);
    context_.setLineWidth(lineWidth);
    context_.setLineCap(platform::LineCap::round);
    context_.setLineJoin(platform::LineJoin::round);
    context_.beginPath();
    path.addTo(context_);
    context_.strokePath();
}

void TanuFlatCanvas::gap(const TanuPath& path) const
{
    // Call this before drawing the shape it makes room for; afterwards it would erase that shape
    // as well.
    if (tone_.isWhiteGlass)
        fill(path, TanuFlatPaint::cutout(1));
}

void TanuFlatCanvas::strokeGap(const TanuPath& path, double lineWidth) const
{
    if (tone_.isWhiteGlass)
        stroke(path, TanuFlatPaint::cutout(1), lineWidth);
}

} // namespace tanu::kit
