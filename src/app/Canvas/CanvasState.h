#pragma once

#include "app/Canvas/CanvasPainter.h"
#include "app/Canvas/PagePictureSource.h"
#include "core/Models/PDFEditItem.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/RedactionRegion.h"
#include "platform/crypto/Uuid.h"

#include <optional>
#include <vector>

namespace tanu::app {

// What the studio shows in the canvas; handed over whole at every refresh.
struct CanvasState {
    CanvasDocument document; // identity 0: no document
    int activePageIndex = 0;
    double zoomFactor = 1;
    std::vector<CanvasPageRects> searchMatches;
    int activeMatchIndex = -1;
    bool isRedactionMode = false;
    std::vector<core::RedactionRegion> pendingRedactions;
    bool isEditMode = false;
    core::PDFEditTool activeEditTool = core::PDFEditTool::select;
    std::vector<core::PDFEditItem> pendingEdits;
    std::optional<platform::Uuid> selectedEditID;
};

// The parts of the canvas's state one refresh changed: the canvas redoes
// only those, and repaints only when one of them shows.
struct CanvasChanges {
    bool document = false; // another document, revision or bytes: loaded anew
    bool page = false;     // the active page
    bool zoom = false;
    bool matches = false; // the search matches or the current one
    bool overlay = false; // modes, the tool, pending edits and boxes, the selected edit

    bool any() const { return document || page || zoom || matches || overlay; }
    static CanvasChanges between(const CanvasState& before, const CanvasState& after);
};

} // namespace tanu::app
