/*
 * Compares two snapshots of the canvas state and reports which groups of fields differ, so that a
 * refresh can redo only those.
 */
#include "app/Canvas/CanvasState.h"

namespace tanu::app {

CanvasChanges CanvasChanges::between(const CanvasState& before, const CanvasState& after)
{
    CanvasChanges c;
    // Bytes are compared by pointer, so an equal copy in another buffer counts as a change;
    // origins and originRevision take no part.
    c.document = before.document.identity != after.document.identity ||
                 before.document.revision != after.document.revision || before.document.bytes != after.document.bytes;
    c.page = before.activePageIndex != after.activePageIndex;
    c.zoom = before.zoomFactor != after.zoomFactor;
    c.matches = before.activeMatchIndex != after.activeMatchIndex || before.searchMatches != after.searchMatches;
    c.overlay = before.isRedactionMode != after.isRedactionMode || before.isEditMode != after.isEditMode ||
                before.activeEditTool != after.activeEditTool || before.selectedEditID != after.selectedEditID ||
                before.pendingRedactions != after.pendingRedactions || before.pendingEdits != after.pendingEdits;
    return c;
}

} // namespace tanu::app
