#pragma once

#include "core/Models/PDFEditItem.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFNormalizedPoint.h"
#include "core/Models/RedactionRegion.h"
#include "platform/crypto/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace tanu::app {

// What the canvas asks of the studio. The canvas never changes a tab itself:
// finished gestures, page moves and zoom changes go through these calls, and
// the tab's state comes back through the canvas's next refresh. Called on
// the main thread.
class CanvasActions {
  public:
    virtual ~CanvasActions() = default;

    // Builds an item from the current inspector settings; none when it cannot.
    virtual std::optional<core::PDFEditItem>
    makeEditItem(core::PDFEditTool tool, int pageIndex, const platform::Rect& normalizedRect,
                 const std::vector<std::vector<core::PDFNormalizedPoint>>& strokes,
                 std::optional<core::PDFNormalizedPoint> startPoint,
                 std::optional<core::PDFNormalizedPoint> endPoint) = 0;
    virtual void addEditItem(const core::PDFEditItem& item) = 0;
    virtual void selectEditItem(std::optional<platform::Uuid> id) = 0;
    // `recordUndo` asks for one undo snapshot before the change.
    virtual void updateEditItem(const core::PDFEditItem& item, bool recordUndo) = 0;
    virtual void deleteSelectedEdit() = 0;
    virtual void addRedaction(const core::RedactionRegion& region) = 0;

    // The page the reader moved to (0-based).
    virtual void goToPage(int index) = 0;
    // The zoom the reader chose inside the canvas (a pinch or Ctrl+wheel), already held within range.
    virtual void setZoomFactor(double zoom) = 0;
    // An absolute http, https or mailto address from a link of the document.
    virtual void openUrl(const std::string& url) = 0;
    // Text the reader copied from the page.
    virtual void copyText(const std::string& text) = 0;
};

} // namespace tanu::app
