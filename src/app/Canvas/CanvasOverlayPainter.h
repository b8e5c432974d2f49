#pragma once

#include "app/Canvas/CanvasOverlay.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::app {

// Paints the overlay: pending items through the engine's one drawing
// routine (so the preview is the burn-in), their frames and the resize
// handle in edit mode, the gesture in progress, queued redactions and the
// redaction being dragged. The context's space must be the layout's view
// space (points, y up, origin at the viewport's lower left corner).
class CanvasOverlayPainter {
  public:
    static void paint(const CanvasOverlay& overlay, const CanvasLayout& layout, platform::GraphicsContext& context);
};

} // namespace tanu::app
