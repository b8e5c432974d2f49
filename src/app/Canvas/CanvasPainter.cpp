/*
 * Composes one frame in the image: pages and highlights with QPainter, the overlay through a cairo
 * surface on the same pixels, then the theme over the result. The steps must keep this order, and
 * the scene's layout must not be null.
 */
#include "app/Canvas/CanvasPainter.h"

#include "app/Canvas/CanvasOverlayPainter.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageSurface.h"

#include <QPainter>

namespace tanu::app {

namespace {

QRectF itemRect(const CanvasLayout& layout, const platform::Rect& viewRect)
{
    platform::Rect r = layout.toItem(viewRect);
    return {r.x, r.y, r.width, r.height};
}

void paintRects(QPainter& painter, const CanvasLayout& layout, const CanvasPageRects& rects, const QColor& colour)
{
    if (!layout.pageRect(rects.pageIndex))
        return;
    for (const platform::Rect& r : rects.rects)
        painter.fillRect(itemRect(layout, layout.viewFromPage(rects.pageIndex, r)), colour);
}

} // namespace

void CanvasPainter::paint(QImage& image, const CanvasScene& scene)
{
    const CanvasLayout& layout = *scene.layout;
    {
        // The block ends this painter before cairo writes to the same pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(QRectF(0, 0, layout.viewportSize().width, layout.viewportSize().height), QColor(background));
        for (int page : layout.visiblePages()) {
            QRectF rect = itemRect(layout, *layout.pageRect(page));
            const QImage* tile = scene.tile ? scene.tile(page) : nullptr;
            if (tile)
                painter.drawImage(rect, *tile);
            else
                painter.fillRect(rect, Qt::white);
        }
        for (size_t i = 0; i < scene.searchMatches.size(); ++i) {
            // An index of -1 matches nothing, so no result is marked active.
            bool active = static_cast<int>(i) == scene.activeMatchIndex;
            paintRects(painter, layout, scene.searchMatches[i],
                       active ? QColor(255, 150, 30, 140) : QColor(255, 232, 61, 110));
        }
        for (const CanvasPageRects& selection : scene.textSelection)
            paintRects(painter, layout, selection, QColor(64, 128, 255, 90));
    }

    if (scene.overlay) {
        platform::ImageSurface surface(image.bits(), image.width(), image.height(),
                                       static_cast<int>(image.bytesPerLine()));
        platform::GraphicsContext context(surface);
        // Maps view points, y up, to pixels, y down. At ratio 2 and height 500, the view point
        // (10, 0) lands on pixel (20, 1000).
        context.scale(image.devicePixelRatio(), image.devicePixelRatio());
        context.flipVertically(layout.viewportSize().height);
        CanvasOverlayPainter::paint(*scene.overlay, layout, context);
        context.flush();
    }

    if (scene.theme != CanvasTheme::standard) {
        QPainter painter(&image);
        QRectF all(0, 0, layout.viewportSize().width, layout.viewportSize().height);
        if (scene.theme == CanvasTheme::sepia) {
            // Multiplying turns white into the sepia tone and leaves black as it is.
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.fillRect(all, QColor(245, 229, 200));
        } else {
            // The difference from white inverts each channel, 255 to 0 and 26 to 229, overlay
            // included.
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(all, Qt::white);
        }
    }
}

} // namespace tanu::app
