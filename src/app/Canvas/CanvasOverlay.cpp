/*
 * Turns pointer and key events into edit items and redaction regions. A press picks a gesture, a
 * drag updates it, and the release clears it before handing any result to the actions. Boxes and
 * redaction drags stay in view points until release, when their page is chosen; the other gestures
 * hold page fractions (0 to 1) on a page fixed at the press. Move and resize differ in that they
 * send an update for each drag event, so their release has nothing left to do. The pending lists
 * and the selection are only read here, and the actions pointer may be null, so it is checked
 * before use.
 */
#include "app/Canvas/CanvasOverlay.h"

#include <algorithm>
#include <cmath>

namespace tanu::app {

using core::PDFEditItem;
using core::PDFEditTool;
using core::PDFNormalizedPoint;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The corners may come in any order, so a drag in any direction gives a positive size: (50, 80)
// and (20, 100) give origin (20, 80) and size 30 by 20.
Rect rectBetween(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

// Origin into 0...0.99, size into 0.01...(1 − origin).
Rect keepOnPage(double x, double y, double width, double height)
{
    // The origin is limited first because the size limits depend on it. With x 0.995 and width
    // 0.2, x becomes 0.99 and the width 0.01, ending at the page edge.
    x = std::clamp(x, 0.0, 0.99);
    y = std::clamp(y, 0.0, 0.99);
    width = std::max(std::min(width, 1 - x), 0.01);
    height = std::max(std::min(height, 1 - y), 0.01);
    return {x, y, width, height};
}

// Each coordinate is clamped on its own, so points pushed past an edge would pile up there and
// flatten the shape. translateItem limits the shift by the item's rectangle beforehand, which
// spares points lying inside that rectangle.
PDFNormalizedPoint moved(const PDFNormalizedPoint& p, double dx, double dy)
{
    return PDFNormalizedPoint(clamp01(p.x + dx), clamp01(p.y + dy));
}

} // namespace

// Drops the gesture without a result. Updates that a move or resize has already sent are not taken
// back.
void CanvasOverlay::endGesture()
{
    dragStart_.reset();
    dragCurrent_.reset();
    interaction_.reset();
}

void CanvasOverlay::setRedactionMode(bool on)
{
    // Setting the value it already has must not cancel a drag in progress.
    if (on == redactionMode_)
        return;
    redactionMode_ = on;
    endGesture();
}

void CanvasOverlay::setEditMode(bool on)
{
    if (on == editMode_)
        return;
    editMode_ = on;
    endGesture();
}

void CanvasOverlay::setActiveTool(PDFEditTool tool)
{
    if (tool == tool_)
        return;
    tool_ = tool;
    endGesture();
}

// Tests the modes in the same order as mouseDown: when both are on, redaction wins.
CanvasOverlay::Cursor CanvasOverlay::cursor() const
{
    if (redactionMode_)
        return Cursor::crosshair;
    if (!editMode_)
        return Cursor::none;
    if (tool_ == PDFEditTool::select)
        return Cursor::arrow;
    if (tool_ == PDFEditTool::text)
        return Cursor::iBeam;
    return Cursor::crosshair;
}

// Sizes are fractions of the page, so on a 600 by 800 page a text box is 204 by 52. The tools
// without a size never start a DrawBox; finishBox makes nothing from a click when none is
// returned.
std::optional<Size> CanvasOverlay::defaultSize(PDFEditTool tool)
{
    switch (tool) {
    case PDFEditTool::text:
        return Size{0.34, 0.065};
    case PDFEditTool::whiteout:
        return Size{0.28, 0.05};
    case PDFEditTool::highlight:
        return Size{0.28, 0.032};
    case PDFEditTool::rectangle:
    case PDFEditTool::ellipse:
        return Size{0.22, 0.12};
    case PDFEditTool::note:
        return Size{0.28, 0.11};
    case PDFEditTool::stamp:
        return Size{0.28, 0.085};
    case PDFEditTool::signature:
        return Size{0.28, 0.095};
    case PDFEditTool::image:
        return Size{0.24, 0.18};
    case PDFEditTool::select:
    case PDFEditTool::ink:
    case PDFEditTool::arrow:
        return std::nullopt;
    }
    return std::nullopt;
}

// --- geometry -------------------------------------------------------------

std::optional<Rect> CanvasOverlay::pageBoundsInOverlay(int pageIndex) const
{
    // The index has to be checked before it is used as a subscript below.
    if (pageIndex < 0 || pageIndex >= layout_.pageCount())
        return std::nullopt;
    Size size = layout_.pageSizes()[size_t(pageIndex)];
    // The negated test also turns away NaN, for which both comparisons are false. Callers may
    // divide by the page size once a rectangle is returned.
    if (!(size.width > 1 && size.height > 1))
        return std::nullopt;
    auto rect = layout_.pageRect(pageIndex);
    if (!rect || !(rect->width > 1 && rect->height > 1))
        return std::nullopt;
    return rect;
}

std::optional<Rect> CanvasOverlay::viewRect(const Rect& r, int pageIndex) const
{
    auto page = pageBoundsInOverlay(pageIndex);
    if (!page)
        return std::nullopt;
    // For a page at (100, 50) measuring 400 by 600, the fractions {0.25, 0.5, 0.5, 0.1} become
    // {200, 350, 200, 60}.
    return Rect{page->minX() + r.minX() * page->width, page->minY() + r.minY() * page->height, r.width * page->width,
                r.height * page->height};
}

std::optional<PDFNormalizedPoint> CanvasOverlay::normalizedPoint(Point viewPoint, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= layout_.pageCount())
        return std::nullopt;
    Size size = layout_.pageSizes()[size_t(pageIndex)];
    if (size.width <= 1 || size.height <= 1)
        return std::nullopt;
    Point p = layout_.pageFromView(pageIndex, viewPoint);
    // Clamping puts a point outside the page on its border, so a drag that leaves the page goes on
    // along the edge instead of stopping.
    return PDFNormalizedPoint(clamp01(p.x / size.width), clamp01(p.y / size.height));
}

std::optional<CanvasOverlay::PageRect> CanvasOverlay::normalizedRectForViewRect(const Rect& viewRect) const
{
    // The centre alone chooses the page, so a rectangle drawn across two pages ends up whole on
    // one of them.
    auto page = layout_.pageAt({viewRect.midX(), viewRect.midY()}, true);
    if (!page)
        return std::nullopt;
    Size size = layout_.pageSizes()[size_t(*page)];
    Rect r = layout_.pageFromView(*page, viewRect);
    if (size.width <= 1 || size.height <= 1)
        return std::nullopt;
    double x = std::clamp(r.minX() / size.width, 0.0, 0.99);
    double y = std::clamp(r.minY() / size.height, 0.0, 0.99);
    // The size is cut to the room right of the origin, then raised to at least 0.01: x 0.9 with
    // width 0.3 keeps 0.1.
    double width = std::max(std::min(r.width / size.width, 1 - x), 0.01);
    double height = std::max(std::min(r.height / size.height, 1 - y), 0.01);
    return PageRect{*page, {x, y, width, height}};
}

// --- item transforms --------------------------------------------------------

PDFEditItem CanvasOverlay::translateItem(const PDFEditItem& item, double dx, double dy)
{
    const Rect& r = item.normalizedRect;
    // Limits the shift so that the rectangle stops at the page edge with its size intact: for one
    // spanning 0.7 to 0.9, a dx of 0.3 becomes 0.1 and a dx of -1 becomes -0.7.
    dx = std::max(std::min(dx, 1 - r.maxX()), -r.minX());
    dy = std::max(std::min(dy, 1 - r.maxY()), -r.minY());
    PDFEditItem out = item;
    out.normalizedRect = keepOnPage(r.x + dx, r.y + dy, r.width, r.height);
    // Strokes and arrow ends are stored as page fractions, not relative to the rectangle, so they
    // need the same limited shift or they would part from their frame.
    if (item.kind == core::PDFEditItemKind::ink) {
        for (auto& stroke : out.strokes)
            for (auto& p : stroke)
                p = moved(p, dx, dy);
    } else if (item.kind == core::PDFEditItemKind::arrow) {
        if (out.startPoint)
            out.startPoint = moved(*out.startPoint, dx, dy);
        if (out.endPoint)
            out.endPoint = moved(*out.endPoint, dx, dy);
    }
    return out;
}

// Moves the right and lower edges while the left and upper ones stay, matching a handle at the
// lower right corner (y runs up).
PDFEditItem CanvasOverlay::resizeItem(const PDFEditItem& item, double dx, double dy)
{
    const Rect& r = item.normalizedRect;
    double minX = r.minX(), minY = r.minY(), maxX = r.maxX(), maxY = r.maxY();
    // The edge cannot pass the minimum size: for a rectangle from 0.2 to 0.5, a dx of -0.4 asks
    // for 0.1 but gives 0.23. The page limit is applied last and wins over the minimum.
    double right = std::min(std::max(maxX + dx, minX + resizeMinWidth), 1.0);
    double lower = std::max(std::min(minY + dy, maxY - resizeMinHeight), 0.0);
    double x = std::clamp(minX, 0.0, 0.99);
    double y = std::min(lower, 0.99);
    double width = std::max(std::min(right - minX, 1 - x), 0.01);
    double height = std::max(std::min(maxY - lower, 1 - y), 0.01);
    // A side of almost no length keeps scale 1 rather than being divided by.
    double sx = r.width > 0.0001 ? (right - minX) / r.width : 1;
    double sy = r.height > 0.0001 ? (maxY - lower) / r.height : 1;
    // Scales points about the fixed edges, so the old lower edge lands on the new one and the
    // upper edge on itself. With y from 0.4 to 0.6 and the lower edge moved to 0.3, sy is 1.5 and
    // a point at 0.5 goes to 0.45.
    auto map = [&](const PDFNormalizedPoint& p) {
        return PDFNormalizedPoint(clamp01(minX + sx * (p.x - minX)), clamp01(lower + sy * (p.y - minY)));
    };
    PDFEditItem out = item;
    out.normalizedRect = {x, y, width, height};
    if (item.kind == core::PDFEditItemKind::ink) {
        for (auto& stroke : out.strokes)
            for (auto& p : stroke)
                p = map(p);
    } else if (item.kind == core::PDFEditItemKind::arrow) {
        if (out.startPoint)
            out.startPoint = map(*out.startPoint);
        if (out.endPoint)
            out.endPoint = map(*out.endPoint);
    }
    return out;
}

// --- events -------------------------------------------------------------------

void CanvasOverlay::mouseDown(Point p)
{
    if (redactionMode_) {
        dragStart_ = p;
        dragCurrent_ = p;
        return;
    }
    if (!editMode_ || layout_.pageCount() == 0)
        return;
    if (tool_ == PDFEditTool::select) {
        selectMouseDown(p);
        return;
    }
    // Ink and arrows stay tied to this page even if the pointer wanders onto another. A box needs
    // a page here only to begin.
    auto page = layout_.pageAt(p, true);
    if (!page)
        return;
    auto normalized = normalizedPoint(p, *page);
    if (!normalized)
        return;
    if (tool_ == PDFEditTool::ink)
        interaction_ = DrawInk{*page, {*normalized}};
    else if (tool_ == PDFEditTool::arrow)
        interaction_ = DrawArrow{*page, *normalized, *normalized};
    else
        interaction_ = DrawBox{p, p};
}

void CanvasOverlay::selectMouseDown(Point p)
{
    // The handle is tested before the items because half of its square lies outside the frame and
    // may cover a neighbour. An id that is not found in pendingEdits falls through to the ordinary
    // search.
    if (selectedEditID) {
        auto it = std::find_if(pendingEdits.begin(), pendingEdits.end(),
                               [&](const PDFEditItem& item) { return item.id() == *selectedEditID; });
        if (it != pendingEdits.end()) {
            auto rect = viewRect(it->normalizedRect, static_cast<int>(it->pageIndex));
            if (rect) {
                // Centred on the lower right corner: for a corner at (300, 100) it spans 290 to
                // 310 and 90 to 110.
                Rect handle{rect->maxX() - handleGrabSide / 2, rect->minY() - handleGrabSide / 2, handleGrabSide,
                            handleGrabSide};
                if (handle.contains(p)) {
                    if (auto normalized = normalizedPoint(p, static_cast<int>(it->pageIndex))) {
                        interaction_ = Resize{*it, *normalized, false};
                        return;
                    }
                }
            }
        }
    }
    // Searched backwards because the painter draws the list forwards, so the item seen on top is
    // hit first.
    for (auto it = pendingEdits.rbegin(); it != pendingEdits.rend(); ++it) {
        auto rect = viewRect(it->normalizedRect, static_cast<int>(it->pageIndex));
        if (!rect || !rect->insetBy(-hitSlop, -hitSlop).contains(p))
            continue;
        if (actions_)
            actions_->selectEditItem(it->id());
        // A plain click also starts a Move, but without a drag no update is sent and mouseUp
        // discards it.
        if (auto normalized = normalizedPoint(p, static_cast<int>(it->pageIndex)))
            interaction_ = Move{*it, *normalized, false};
        return;
    }
    if (actions_)
        actions_->selectEditItem(std::nullopt);
}

void CanvasOverlay::mouseDragged(Point p)
{
    if (redactionMode_) {
        if (dragStart_)
            dragCurrent_ = p;
        return;
    }
    if (!interaction_ || layout_.pageCount() == 0)
        return;
    // Move and Resize share their field names, so one generic lambda serves both. The whole offset
    // since the press is applied to the original item each time, so rounding and clamping don't
    // build up, and dragging back restores the shape.
    auto dragItem = [&](auto& gesture, bool resize) {
        auto normalized = normalizedPoint(p, static_cast<int>(gesture.original.pageIndex));
        if (!normalized)
            return;
        double dx = normalized->x - gesture.startNormalized.x;
        double dy = normalized->y - gesture.startNormalized.y;
        PDFEditItem changed = resize ? resizeItem(gesture.original, dx, dy) : translateItem(gesture.original, dx, dy);
        // True for the first update of a gesture only, so that a drag of many events asks for a
        // single undo step.
        bool askUndo = !gesture.recordedUndo;
        gesture.recordedUndo = true;
        if (actions_)
            actions_->updateEditItem(changed, askUndo);
    };
    if (auto* move = std::get_if<Move>(&*interaction_)) {
        dragItem(*move, false);
    } else if (auto* resize = std::get_if<Resize>(&*interaction_)) {
        dragItem(*resize, true);
    } else if (auto* box = std::get_if<DrawBox>(&*interaction_)) {
        box->currentView = p;
    } else if (auto* arrow = std::get_if<DrawArrow>(&*interaction_)) {
        if (auto normalized = normalizedPoint(p, arrow->pageIndex))
            arrow->currentNorm = *normalized;
    } else if (auto* ink = std::get_if<DrawInk>(&*interaction_)) {
        auto normalized = normalizedPoint(p, ink->pageIndex);
        if (!normalized)
            return;
        // Steps shorter than 0.0025 are skipped, about 1.5 points across a page 600 wide, which
        // keeps slow strokes from filling up with near-duplicates.
        if (ink->points.empty() ||
            std::hypot(normalized->x - ink->points.back().x, normalized->y - ink->points.back().y) >= inkMinStep)
            ink->points.push_back(*normalized);
    }
}

void CanvasOverlay::mouseUp(Point p)
{
    if (redactionMode_) {
        if (!dragStart_)
            return;
        Point start = *dragStart_;
        // Cleared before the checks below, so no early return leaves a drag behind.
        dragStart_.reset();
        dragCurrent_.reset();
        Rect rect = rectBetween(start, p);
        // Both sides must exceed the minimum: a drag of 40 by 5 makes no redaction.
        if (!(rect.width > redactionMinSide && rect.height > redactionMinSide) || layout_.pageCount() == 0)
            return;
        auto target = normalizedRectForViewRect(rect);
        if (!target)
            return;
        core::RedactionRegion region(platform::Uuid::random(), target->pageIndex, target->normalizedRect);
        if (!region.isEmpty() && actions_)
            actions_->addRedaction(region);
        return;
    }
    std::optional<Interaction> gesture = std::move(interaction_);
    // A moved-from optional still counts as holding a value, so it must be reset for the gesture
    // to end.
    interaction_.reset();
    if (!editMode_ || !gesture || layout_.pageCount() == 0)
        return;
    if (auto* box = std::get_if<DrawBox>(&*gesture))
        finishBox(*box, p);
    else if (auto* arrow = std::get_if<DrawArrow>(&*gesture))
        finishArrow(*arrow);
    else if (auto* ink = std::get_if<DrawInk>(&*gesture))
        finishInk(*ink);
}

// makeEditItem may yield no item, in which case nothing is added.
void CanvasOverlay::addMade(std::optional<PDFEditItem> item)
{
    if (item && actions_)
        actions_->addEditItem(*item);
}

void CanvasOverlay::finishBox(const DrawBox& box, Point end)
{
    if (!actions_)
        return;
    Rect rect = rectBetween(box.startView, end);
    // Both sides must be short for a click; 12 by 3 counts as a drag and takes the drawn
    // rectangle.
    if (rect.width < clickMaxSide && rect.height < clickMaxSide) {
        auto page = layout_.pageAt(end, true);
        if (!page)
            return;
        auto p = normalizedPoint(end, *page);
        auto size = defaultSize(tool_);
        if (!p || !size)
            return;
        // Centres the default size on the click. Near the right or upper edge the item is cut
        // rather than shifted: a highlight at x 0.95 starts at 0.81 and is 0.19 wide instead of
        // 0.28.
        double x = std::max(std::min(p->x - size->width / 2, 0.99), 0.0);
        double y = std::max(std::min(p->y - size->height / 2, 0.99), 0.0);
        double width = std::max(std::min(size->width, 1 - x), 0.01);
        double height = std::max(std::min(size->height, 1 - y), 0.01);
        addMade(actions_->makeEditItem(tool_, *page, {x, y, width, height}, {}, std::nullopt, std::nullopt));
        return;
    }
    auto target = normalizedRectForViewRect(rect);
    if (!target)
        return;
    addMade(actions_->makeEditItem(tool_, target->pageIndex, target->normalizedRect, {}, std::nullopt, std::nullopt));
}

void CanvasOverlay::finishArrow(const DrawArrow& arrow)
{
    if (!actions_)
        return;
    PDFNormalizedPoint start = arrow.startNorm;
    PDFNormalizedPoint end = arrow.currentNorm;
    // A click or tiny drag gets a default arrow: from (0.5, 0.5) it ends at (0.64, 0.56).
    if (std::hypot(end.x - start.x, end.y - start.y) < arrowClickDistance)
        end = PDFNormalizedPoint(clamp01(std::min(start.x + 0.14, 0.98)), clamp01(std::min(start.y + 0.06, 0.98)));
    // Adds 0.01 on either side and at least 0.03 in length, so a level or upright arrow still has
    // a frame with area: 0.5 to 0.64 gives origin 0.49 and length 0.16.
    auto span = [](double a, double b, double& origin, double& length) {
        origin = std::clamp(std::min(a, b) - 0.01, 0.0, 0.99);
        length = std::max(std::min(std::max(std::fabs(b - a) + 0.02, 0.03), 1 - origin), 0.01);
    };
    Rect rect;
    span(start.x, end.x, rect.x, rect.width);
    span(start.y, end.y, rect.y, rect.height);
    addMade(actions_->makeEditItem(PDFEditTool::arrow, arrow.pageIndex, rect, {}, start, end));
}

void CanvasOverlay::finishInk(const DrawInk& ink)
{
    if (!actions_ || ink.points.size() < 2)
        return;
    // Starting inverted lets the first point set all four bounds, since coordinates lie within 0
    // to 1.
    double minX = 1, minY = 1, maxX = 0, maxY = 0;
    for (const auto& p : ink.points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Same idea as for arrows with a margin of 0.008 and a minimum of 0.02: 0.2 to 0.5 gives
    // origin 0.192 and length 0.316.
    auto span = [](double lo, double hi, double& origin, double& length) {
        origin = std::clamp(lo - 0.008, 0.0, 0.99);
        length = std::max(std::min(std::max(hi - lo + 0.016, 0.02), 1 - origin), 0.01);
    };
    Rect rect;
    span(minX, maxX, rect.x, rect.width);
    span(minY, maxY, rect.y, rect.height);
    addMade(actions_->makeEditItem(PDFEditTool::ink, ink.pageIndex, rect, {ink.points}, std::nullopt, std::nullopt));
}

// Delete is left to others when nothing is selected, while escape is consumed in edit mode even
// without a selection.
bool CanvasOverlay::keyDown(Key key)
{
    if (!editMode_)
        return false;
    switch (key) {
    case Key::deleteBackward:
    case Key::deleteForward:
        if (!selectedEditID)
            return false;
        if (actions_)
            actions_->deleteSelectedEdit();
        return true;
    case Key::escape:
        if (actions_)
            actions_->selectEditItem(std::nullopt);
        return true;
    case Key::other:
        return false;
    }
    return false;
}

} // namespace tanu::app
