#pragma once

#include "app/Canvas/CanvasLayout.h"
#include "app/Canvas/CanvasOverlay.h"
#include "platform/graphics/Geometry.h"

#include <QImage>

#include <functional>
#include <vector>

namespace tanu::app {

enum class CanvasTheme { standard, sepia, darkInvert };

// Search results and selections, engine-independent: a page and rectangles
// in its upright space (points, y up).
struct CanvasPageRects {
    int pageIndex = 0;
    std::vector<platform::Rect> rects;
    friend bool operator==(const CanvasPageRects&, const CanvasPageRects&) = default;
};

// Everything one frame shows.
struct CanvasScene {
    const CanvasLayout* layout = nullptr;
    const CanvasOverlay* overlay = nullptr;
    // The page's image, sharp or stale; null while none is rendered.
    std::function<const QImage*(int page)> tile;
    std::vector<CanvasPageRects> searchMatches;
    int activeMatchIndex = -1;
    std::vector<CanvasPageRects> textSelection;
    CanvasTheme theme = CanvasTheme::standard;
};

// The canvas's paint routine: background, pages, highlights, the overlay
// (drawn by the engine through a cairo surface over the same pixels), then
// the reading theme over all of it. Runs on any QImage of format
// ARGB32_Premultiplied whose device pixel ratio maps the layout's viewport.
class CanvasPainter {
  public:
    static void paint(QImage& image, const CanvasScene& scene);

    static constexpr QRgb background = 0xff1a0f0a; // 0.10, 0.06, 0.04
};

} // namespace tanu::app
