/*
 * Draws the overlay's state in layers: pending items with their frames, then the gesture in
 * progress, then queued redactions and the one being dragged, so redactions end up on top. It only
 * reads the overlay and asks it for the geometry, which keeps frames and hit testing in agreement.
 * Items and the arrow and ink previews go through the edit engine in page units, while frames,
 * boxes and redactions are plain rectangles in view points.
 */
#include "app/Canvas/CanvasOverlayPainter.h"

#include "core/Editing/PDFEditCommitEngine.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace tanu::app {

using platform::GraphicsContext;
using platform::GraphicsStateGuard;
using platform::Rect;
using platform::Rgba;

namespace {

constexpr Rgba amberLine{0.98, 0.68, 0.22, 1};

// Without a fill only the outline is drawn. Line width and dash lengths are in view points.
struct Style {
    std::optional<Rgba> fill;
    Rgba outline;
    double lineWidth;
    std::vector<double> dash;
};

const Style selectedFrame{std::nullopt, amberLine.withAlpha(0.95), 1.8, {}};
const Style otherFrame{std::nullopt, amberLine.withAlpha(0.42), 0.8, {3, 3}};
const Style boxGesture{amberLine.withAlpha(0.16), amberLine.withAlpha(0.95), 1.8, {5, 3}};
const Style queuedRedaction{Rgba{0.08, 0.04, 0.04, 0.8}, Rgba{1.0, 0.39, 0.48, 0.95}, 1.5, {}};
const Style draggedRedaction{Rgba{1.0, 0.39, 0.48, 0.25}, Rgba{1.0, 0.66, 0.36, 0.95}, 2, {5, 3}};

void drawRect(GraphicsContext& context, const Rect& rect, const Style& style)
{
    // Keeps colours, width and dash from leaking into whatever is drawn next.
    GraphicsStateGuard guard(context);
    if (style.fill) {
        context.setFillColor(*style.fill);
        context.fillRect(rect);
    }
    context.setStrokeColor(style.outline);
    context.setLineWidth(style.lineWidth);
    context.setLineDash(style.dash, 0);
    context.strokeRect(rect);
}

// Draws an item in its page's upright space mapped onto the page rectangle.
void drawItem(GraphicsContext& context, const core::PDFEditItem& item, const Rect& page, platform::Size size, bool clip)
{
    GraphicsStateGuard guard(context);
    // The clip has to come before the transform, since the page rectangle is in view points.
    if (clip)
        context.clipToRect(page);
    // Afterwards one unit is one page unit. For a 600 by 800 page shown 300 by 400 at (50, 20),
    // the item point (200, 100) lands on (150, 70). The guard undoes this, so later frames are
    // again in view points.
    context.translate(page.minX(), page.minY());
    context.scale(page.width / size.width, page.height / size.height);
    core::PDFEditCommitEngine::draw(item, context, size);
}

// A temporary item for a gesture that has not produced one yet. The caller fills in the arrow ends
// or strokes, which are page fractions of their own.
core::PDFEditItem previewItem(int pageIndex, core::PDFEditItemKind kind)
{
    return core::PDFEditItem(platform::Uuid::random(), pageIndex, kind, Rect{0, 0, 1, 1}, "", "Helvetica", 14, false,
                             false, core::PDFEditColor(0.9, 0.52, 0.06, 1), std::nullopt, 2.5, 1, {}, std::nullopt,
                             std::nullopt, std::nullopt, false);
}

Rect rectBetween(platform::Point a, platform::Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

} // namespace

void CanvasOverlayPainter::paint(const CanvasOverlay& overlay, const CanvasLayout& layout, GraphicsContext& context)
{
    if (layout.pageCount() == 0)
        return;
    // Does no range check; call it only once pageBoundsInOverlay has returned a rectangle for that
    // page.
    auto sizeOf = [&](int page) { return layout.pageSizes()[size_t(page)]; };

    for (const core::PDFEditItem& item : overlay.pendingEdits) {
        int pageIndex = static_cast<int>(item.pageIndex);
        auto page = overlay.pageBoundsInOverlay(pageIndex);
        if (!page)
            continue;
        drawItem(context, item, *page, sizeOf(pageIndex), true);
        // Items show in every mode, but frames and the handle belong to edit mode.
        if (!overlay.isEditMode())
            continue;
        auto rect = overlay.viewRect(item.normalizedRect, pageIndex);
        if (!rect)
            continue;
        if (overlay.selectedEditID && item.id() == *overlay.selectedEditID) {
            drawRect(context, *rect, selectedFrame);
            GraphicsStateGuard guard(context);
            // Shares its centre with the grab square in CanvasOverlay::selectMouseDown, which
            // reaches 5 points further on each side. Move one and the other must follow.
            Rect handle{rect->maxX() - 5, rect->minY() - 5, 10, 10};
            context.setFillColor(amberLine);
            context.fillEllipse(handle);
            context.setStrokeColor({1, 1, 1, 1});
            context.setLineWidth(1.2);
            context.strokeEllipse(handle);
        } else {
            drawRect(context, *rect, otherFrame);
        }
    }

    // Move and Resize have no branch here: their changes go out as item updates, and the item
    // itself is drawn by the loop above.
    if (const auto& gesture = overlay.interaction()) {
        if (auto* box = std::get_if<CanvasOverlay::DrawBox>(&*gesture)) {
            drawRect(context, rectBetween(box->startView, box->currentView), boxGesture);
        } else if (auto* arrow = std::get_if<CanvasOverlay::DrawArrow>(&*gesture)) {
            if (auto page = overlay.pageBoundsInOverlay(arrow->pageIndex)) {
                core::PDFEditItem item = previewItem(arrow->pageIndex, core::PDFEditItemKind::arrow);
                item.startPoint = arrow->startNorm;
                item.endPoint = arrow->currentNorm;
                drawItem(context, item, *page, sizeOf(arrow->pageIndex), false);
            }
        } else if (auto* ink = std::get_if<CanvasOverlay::DrawInk>(&*gesture)) {
            auto page = overlay.pageBoundsInOverlay(ink->pageIndex);
            // Mirrors the two-point minimum in finishInk, so a dot that would be dropped on
            // release is not shown.
            if (page && ink->points.size() >= 2) {
                core::PDFEditItem item = previewItem(ink->pageIndex, core::PDFEditItemKind::ink);
                item.strokes = {ink->points};
                drawItem(context, item, *page, sizeOf(ink->pageIndex), false);
            }
        }
    }

    // Queued redactions are drawn in any mode; a region whose page has no usable bounds is
    // skipped.
    for (const core::RedactionRegion& region : overlay.pendingRedactions)
        if (auto rect = overlay.viewRect(region.normalizedRect, static_cast<int>(region.pageIndex)))
            drawRect(context, *rect, queuedRedaction);

    // Both points are set only by a press in redaction mode and cleared together on release.
    if (overlay.dragStart() && overlay.dragCurrent())
        drawRect(context, rectBetween(*overlay.dragStart(), *overlay.dragCurrent()), draggedRedaction);
}

} // namespace tanu::app
