/*
 * Paints three emblem shapes into a caller's graphics context. Each function wraps the context and
 * tone in a short-lived canvas, then paints its paths from back to front, so the order of the
 * calls decides what covers or erases what. Nothing is kept between calls.
 */
#include "kit/Design/TanuFlatDraw.h"

#include "kit/Design/TanuFlatCanvas.h"

namespace tanu::kit {

void TanuFlatDraw::displayFrame(platform::GraphicsContext& context, const TanuEmblemTone& tone)
{
    const TanuFlatCanvas canvas(context, tone);
    const TanuPath screen = TanuPath::roundedRect(21, 25, 58, 39, 8.5);
    canvas.fill(screen, tone.soft());
    canvas.stroke(screen, tone.primary(), 3);
    // Centred under the screen: 38 + 24 / 2 and 21 + 58 / 2 are both 50. The radius 2.3 is half of
    // 4.6, which rounds the ends fully.
    canvas.fill(TanuPath::roundedRect(38, 70, 24, 4.6, 2.3), tone.primaryAlpha(0.82));
}

void TanuFlatDraw::foldedSheet(platform::GraphicsContext& context, const TanuEmblemTone& tone)
{
    const TanuFlatCanvas canvas(context, tone);
    // The sheet goes first because the fold lies on top of it and may erase part of it. Both paths
    // share the diagonal from (56, 22) to (73, 39), so move those points together.
    canvas.fill(TanuPath()
                    .moveTo(33, 22)
                    .lineTo(56, 22)
                    .lineTo(73, 39)
                    .lineTo(73, 72)
                    .curveTo(73, 75.3, 70.3, 78, 67, 78)
                    .lineTo(33, 78)
                    .curveTo(29.7, 78, 27, 75.3, 27, 72)
                    .lineTo(27, 28)
                    .curveTo(27, 24.7, 29.7, 22, 33, 22)
                    .close(),
                tone.primary());
    // The fold's hole is exactly 0.55, not the tone's scaled cut-out.
    canvas.fill(TanuPath().moveTo(56, 22).lineTo(56, 34).curveTo(56, 36.8, 58.2, 39, 61, 39).lineTo(73, 39).close(),
                tone.isWhiteGlass ? TanuFlatPaint::cutout(0.55) : tone.accent());
}

void TanuFlatDraw::splitShield(platform::GraphicsContext& context, const TanuEmblemTone& tone)
{
    const TanuFlatCanvas canvas(context, tone);
    canvas.fill(TanuPath().moveTo(48.7, 23).lineTo(27, 31.4).curveTo(27, 49.4, 33.8, 65.4, 48.7, 76).close(),
                tone.primary());
    // Mirrors the left half about x = 50; 48.7 and 51.3 leave a gap of 2.6 units.
    canvas.fill(TanuPath().moveTo(51.3, 23).lineTo(73, 31.4).curveTo(73, 49.4, 66.2, 65.4, 51.3, 76).close(),
                tone.mid());
}

} // namespace tanu::kit
