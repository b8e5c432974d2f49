/*
 * Plays mouse and key events into a CanvasOverlay and checks what it asks of its actions, without
 * a window. A press starts a gesture, moves update it, and the release turns it into a redaction,
 * a new item or nothing; moving an existing item instead sends updates during the drag.
 * RecordingActions keeps the requests in order, so tests compare both the list of calls and the
 * values handed over. Events arrive in view points, while items and redactions are in page
 * fractions from 0 to 1 with y upwards. The tests write pendingEdits and selectedEditID into the
 * overlay themselves, before the events that depend on them.
 */
#include "app/Canvas/CanvasOverlay.h"
#include "RecordingActions.h"

#include <gtest/gtest.h>

using namespace tanu;
using app::CanvasLayout;
using app::CanvasOverlay;
using core::PDFEditItem;
using core::PDFEditItemKind;
using core::PDFEditTool;
using core::PDFNormalizedPoint;
using platform::Point;
using platform::Rect;

namespace {

// One 600 × 800 page at 100 % in a 700 × 900 viewport: the page fills view
// space (50, 88)...(650, 888), so normalized (x, y) is (50 + 600x, 88 + 800y).
struct Fixture {
    // The overlay is built from the two members above it, so they must stay declared first:
    // members are constructed in this order and destroyed in reverse. The pages are set only
    // afterwards, in the constructor body, so the overlay has to see later changes to the layout.
    CanvasLayout layout;
    test::RecordingActions actions;
    CanvasOverlay overlay{layout, &actions};

    explicit Fixture(std::vector<platform::Size> pages = {{600, 800}})
    {
        layout.setViewportSize({700, 900});
        layout.setPageSizes(std::move(pages));
    }
    static Point at(double nx, double ny) { return {50 + 600 * nx, 88 + 800 * ny}; }
    // Sends a whole gesture: the press, evenly spaced moves of which the last lands on the end
    // point, and the release there. With equal end points the moves are still sent, so a click
    // made this way also passes through mouseDragged.
    void drag(Point from, Point to, int steps = 3)
    {
        overlay.mouseDown(from);
        for (int i = 1; i <= steps; ++i)
            overlay.mouseDragged({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        overlay.mouseUp(to);
    }
};

// The random id lets a test tell which item was selected. Strokes and end points start out empty;
// tests of ink and arrows fill them in afterwards.
PDFEditItem item(PDFEditItemKind kind, Rect rect, int page = 0)
{
    return PDFEditItem(platform::Uuid::random(), page, kind, rect, "", "Helvetica", 14, false, false,
                       core::PDFEditColor(0, 0, 0, 1), std::nullopt, 2, 1, {}, std::nullopt, std::nullopt, std::nullopt,
                       false);
}

void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace

TEST(CanvasOverlay, RedactionDragKeepsOnlyBoxesOverSixPointsEachWay)
{
    struct Case {
        double width, height;
        bool added;
    };
    // Exactly 6 points on either side is still too small, however long the other side. Negative
    // sizes are drags to the left and down, which count by their length.
    const Case cases[] = {{6, 20, false}, {20, 6, false}, {6, 6, false}, {6.5, 6.5, true}, {-40, -30, true}};
    for (const Case& c : cases) {
        // A new fixture for each case keeps recorded calls and gesture state from reaching the
        // next one.
        Fixture f;
        f.overlay.setRedactionMode(true);
        Point start = Fixture::at(0.5, 0.5);
        f.drag(start, {start.x + c.width, start.y + c.height});
        ASSERT_EQ(f.actions.redactions.size(), c.added ? 1u : 0u) << c.width << "×" << c.height;
        EXPECT_FALSE(f.overlay.dragStart());
        if (!c.added)
            continue;
        const auto& region = f.actions.redactions[0];
        EXPECT_EQ(region.pageIndex, 0);
        // The region starts at its lower left corner whichever way the drag went: 40 points to the
        // left gives x = 0.5 − 40/600 ≈ 0.433. For the 6.5 point box the height 6.5/800 ≈ 0.008 is
        // raised to 0.01, while the width 6.5/600 ≈ 0.011 stays.
        double x = c.width > 0 ? 0.5 : 0.5 + c.width / 600, y = c.height > 0 ? 0.5 : 0.5 + c.height / 800;
        // Each side is at least 0.01 of the page.
        expectRect(region.normalizedRect,
                   {x, y, std::max(std::fabs(c.width) / 600, 0.01), std::max(std::fabs(c.height) / 800, 0.01)});
    }
}

TEST(CanvasOverlay, RedactionOverTwoPagesGoesToThePageUnderItsCentre)
{
    Fixture f({{600, 800}, {600, 800}});
    f.overlay.setRedactionMode(true);
    Rect page0 = *f.layout.pageRect(0), page1 = *f.layout.pageRect(1);
    // From 100 points above page 0's bottom edge to 300 points below page 1's top: centre on page 1.
    f.drag({100, page0.minY() + 100}, {200, page1.maxY() - 300});
    ASSERT_EQ(f.actions.redactions.size(), 1u);
    const auto& region = f.actions.redactions[0];
    // The drag runs from y = 188 down to −222, so its centre at −17 lies below page 1's top at 78.
    EXPECT_EQ(region.pageIndex, 1);
    // Limited to page 1: the rectangle's top lies beyond it, so the height shrinks to fit.
    EXPECT_NEAR(region.normalizedRect.y, (page1.maxY() - 300 - page1.minY()) / 800, 1e-9);
    // The part above page 1 is cut off and the lower edge stays: y is 500/800 = 0.625, which
    // leaves a height of 0.375.
    EXPECT_NEAR(region.normalizedRect.maxY(), 1.0, 1e-9);
    EXPECT_NEAR(region.normalizedRect.x, (100 - page1.minX()) / 600, 1e-9);
}

TEST(CanvasOverlay, SelectToolHitsTopmostWithSlopAndTheHandleFirst)
{
    Fixture f;
    f.overlay.setEditMode(true);
    PDFEditItem lower = item(PDFEditItemKind::rectangle, {0.1, 0.1, 0.4, 0.4});
    PDFEditItem upper = item(PDFEditItemKind::rectangle, {0.3, 0.05, 0.4, 0.2});
    f.overlay.pendingEdits = {lower, upper};

    // 3 points left of the lower item's left edge still hits it.
    f.overlay.mouseDown({Fixture::at(0.1, 0.4).x - 3, Fixture::at(0.1, 0.4).y});
    f.overlay.mouseUp({Fixture::at(0.1, 0.4).x - 3, Fixture::at(0.1, 0.4).y});
    // 5 points off misses everything and clears the selection.
    f.overlay.mouseDown({Fixture::at(0.1, 0.4).x - 5, Fixture::at(0.1, 0.4).y});
    f.overlay.mouseUp({Fixture::at(0.1, 0.4).x - 5, Fixture::at(0.1, 0.4).y});
    // Where both overlap the later one wins.
    f.overlay.mouseDown(Fixture::at(0.4, 0.2));
    f.overlay.mouseUp(Fixture::at(0.4, 0.2));
    // The press that hit nothing is reported as well, as a selection of nullopt, so three presses
    // give three entries.
    ASSERT_EQ(f.actions.selected.size(), 3u);
    EXPECT_EQ(f.actions.selected[0], lower.id());
    EXPECT_EQ(f.actions.selected[1], std::nullopt);
    EXPECT_EQ(f.actions.selected[2], upper.id());

    // The selected lower item's handle, at its lower right corner (0.5, 0.1), lies
    // under the upper item, yet grabs: a resize, the selection unchanged.
    f.overlay.selectedEditID = lower.id();
    f.actions.calls.clear();
    // The press is 8 points right of and below the corner, outside the lower item but inside the
    // upper one. Without the handle being tested first it would select the upper item.
    f.overlay.mouseDown({Fixture::at(0.5, 0.1).x + 8, Fixture::at(0.5, 0.1).y - 8});
    EXPECT_TRUE(std::holds_alternative<CanvasOverlay::Resize>(*f.overlay.interaction()));
    // The release is 8 points away from the press each way, yet with no mouseDragged in between
    // nothing is resized.
    f.overlay.mouseUp(Fixture::at(0.5, 0.1));
    EXPECT_TRUE(f.actions.calls.empty()); // a press without movement sends nothing
}

TEST(CanvasOverlay, MoveDragAsksForOneUndoAndStopsAtThePageEdge)
{
    Fixture f;
    f.overlay.setEditMode(true);
    PDFEditItem ink = item(PDFEditItemKind::ink, {0.6, 0.6, 0.2, 0.2});
    ink.strokes = {{PDFNormalizedPoint(0.6, 0.6), PDFNormalizedPoint(0.8, 0.8)}};
    f.overlay.pendingEdits = {ink};
    f.drag(Fixture::at(0.7, 0.7), Fixture::at(1.5, 0.75), 4); // far beyond the right edge
    // Only the first of the four moves asks for an undo step, so undoing once takes back the whole
    // drag.
    EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"select", "update+undo", "update", "update", "update"}));
    const PDFEditItem& last = f.actions.updated.back().first;
    // The drag asks for 0.8 to the right, but the item, ending at 0.8, has only 0.2 left. The
    // upward 0.05 is applied in full, as each axis is limited by itself, and the strokes shift by
    // the same limited amounts.
    expectRect(last.normalizedRect, {0.8, 0.65, 0.2, 0.2}, 1e-9);
    EXPECT_NEAR(last.strokes[0][1].x, 1.0, 1e-9);
    EXPECT_NEAR(last.strokes[0][1].y, 0.85, 1e-9);
    EXPECT_FALSE(f.overlay.interaction());
}

TEST(CanvasOverlay, TranslateAndResizeKeepItemsOnThePageAndAboveTheMinimum)
{
    PDFEditItem arrow = item(PDFEditItemKind::arrow, {0.2, 0.2, 0.2, 0.2});
    arrow.startPoint = PDFNormalizedPoint(0.2, 0.4);
    arrow.endPoint = PDFNormalizedPoint(0.4, 0.2);
    struct Case {
        bool resize;
        double dx, dy;
        Rect rect;
        PDFNormalizedPoint start, end;
    };
    // A resize moves the lower right corner and holds the upper left one, here (0.2, 0.4), where
    // the arrow starts. So a negative dy makes the item taller, and at the least height y becomes
    // 0.4 − 0.025 = 0.375.
    const Case cases[] = {
        {false, -0.5, -0.5, {0, 0, 0.2, 0.2}, {0, 0.2}, {0.2, 0}}, // stops at the lower left edge
        {false, 0.1, 0.05, {0.3, 0.25, 0.2, 0.2}, {0.3, 0.45}, {0.5, 0.25}},
        {true, 0.2, -0.1, {0.2, 0.1, 0.4, 0.3}, {0.2, 0.4}, {0.6, 0.1}},         // corner out: ends scale along
        {true, -0.5, 0.5, {0.2, 0.375, 0.03, 0.025}, {0.2, 0.4}, {0.23, 0.375}}, // the minimum 0.03 × 0.025
        {true, 0.9, -0.9, {0.2, 0, 0.8, 0.4}, {0.2, 0.4}, {1, 0}},               // held by the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resize << " " << c.dx << " " << c.dy);
        PDFEditItem out =
            c.resize ? CanvasOverlay::resizeItem(arrow, c.dx, c.dy) : CanvasOverlay::translateItem(arrow, c.dx, c.dy);
        expectRect(out.normalizedRect, c.rect, 1e-9);
        EXPECT_NEAR(out.startPoint->x, c.start.x, 1e-9);
        EXPECT_NEAR(out.startPoint->y, c.start.y, 1e-9);
        EXPECT_NEAR(out.endPoint->x, c.end.x, 1e-9);
        EXPECT_NEAR(out.endPoint->y, c.end.y, 1e-9);
    }
}

TEST(CanvasOverlay, BoxToolClickGivesTheDefaultSizeAndADragTheDrawnBox)
{
    struct Case {
        PDFEditTool tool;
        Point from;
        double dx, dy;
        std::optional<Rect> rect; // none: nothing made
    };
    const Point mid = Fixture::at(0.5, 0.5);
    const Point nearRight = Fixture::at(0.995, 0.5);
    // A move of 9 points on both axes is still a click, though it is 12.7 points long, because
    // each axis is measured by itself. A click centres the default box on the release point; near
    // the right edge the box is cut rather than shifted: 0.995 − 0.17 = 0.825 leaves a width of
    // 0.175.
    const Case cases[] = {
        {PDFEditTool::text, mid, 9, 9, Rect{0.5 + 9.0 / 600 - 0.17, 0.5 + 9.0 / 800 - 0.0325, 0.34, 0.065}},
        {PDFEditTool::text, nearRight, 0, 0, Rect{0.825, 0.4675, 0.175, 0.065}},
        {PDFEditTool::image, mid, 0, 0, Rect{0.38, 0.41, 0.24, 0.18}},
        {PDFEditTool::highlight, mid, 0, 0, Rect{0.36, 0.484, 0.28, 0.032}},
        {PDFEditTool::rectangle, mid, 10, 0, Rect{0.5, 0.5, 10.0 / 600, 0.01}}, // 10 points: a drag
        {PDFEditTool::rectangle, mid, 120, -80, Rect{0.5, 0.4, 0.2, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << core::rawValue(c.tool) << " " << c.dx << "×" << c.dy);
        Fixture f;
        f.overlay.setEditMode(true);
        f.overlay.setActiveTool(c.tool);
        f.drag(c.from, {c.from.x + c.dx, c.from.y + c.dy});
        ASSERT_EQ(f.actions.made.size(), 1u);
        EXPECT_EQ(f.actions.made[0].tool, c.tool);
        expectRect(f.actions.made[0].rect, *c.rect, 1e-9);
        EXPECT_TRUE(f.actions.made[0].strokes.empty());
        EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"make", "add"}));
    }
    // When the actions make no item, the overlay must not go on to add one.
    Fixture none;
    none.actions.makeNothing = true;
    none.overlay.setEditMode(true);
    none.overlay.setActiveTool(PDFEditTool::signature);
    none.drag(mid, mid);
    EXPECT_EQ(none.actions.calls, (std::vector<std::string>{"make"}));
}

TEST(CanvasOverlay, ArrowAndInkGestures)
{
    { // A click draws a short arrow up and to the right, capped at 0.98.
        Fixture f;
        f.overlay.setEditMode(true);
        f.overlay.setActiveTool(PDFEditTool::arrow);
        f.drag(Fixture::at(0.9, 0.3), Fixture::at(0.9, 0.3));
        ASSERT_EQ(f.actions.made.size(), 1u);
        EXPECT_NEAR(f.actions.made[0].end->x, 0.98, 1e-9);
        EXPECT_NEAR(f.actions.made[0].end->y, 0.36, 1e-9);
        // The box leaves 0.01 around both ends: from 0.9 − 0.01 = 0.89, with a width of 0.08 +
        // 0.02 = 0.10.
        expectRect(f.actions.made[0].rect, {0.89, 0.29, 0.10, 0.08}, 1e-9);
    }
    { // Dragged 0.2 to the right from the middle: 0.22 wide, 0.03 high.
        Fixture f;
        f.overlay.setEditMode(true);
        f.overlay.setActiveTool(PDFEditTool::arrow);
        f.drag(Fixture::at(0.5, 0.5), Fixture::at(0.7, 0.5));
        ASSERT_EQ(f.actions.made.size(), 1u);
        // A level arrow would get a height of only 0 + 0.02, so it is raised to the least height
        // of 0.03, with the lower edge left at 0.49.
        expectRect(f.actions.made[0].rect, {0.49, 0.49, 0.22, 0.03}, 1e-9);
        EXPECT_NEAR(f.actions.made[0].start->x, 0.5, 1e-9);
        EXPECT_NEAR(f.actions.made[0].end->x, 0.7, 1e-9);
    }
    { // Ink: a click adds nothing; steps under 0.0025 are dropped.
        Fixture f;
        f.overlay.setEditMode(true);
        f.overlay.setActiveTool(PDFEditTool::ink);
        f.drag(Fixture::at(0.5, 0.5), Fixture::at(0.5, 0.5), 1);
        EXPECT_TRUE(f.actions.made.empty());
        // The distance counts from the last point kept, not from the last event: 0.5026 is only
        // 0.0006 past the dropped point but 0.0026 past the first. The release repeats the last
        // position and adds no fourth point.
        f.overlay.mouseDown(Fixture::at(0.5, 0.5));
        f.overlay.mouseDragged(Fixture::at(0.5 + 0.002, 0.5));  // dropped
        f.overlay.mouseDragged(Fixture::at(0.5 + 0.0026, 0.5)); // kept
        f.overlay.mouseDragged(Fixture::at(0.6, 0.55));
        f.overlay.mouseUp(Fixture::at(0.6, 0.55));
        ASSERT_EQ(f.actions.made.size(), 1u);
        ASSERT_EQ(f.actions.made[0].strokes.size(), 1u);
        EXPECT_EQ(f.actions.made[0].strokes[0].size(), 3u);
        // Ink gets 0.008 of room on each side: 0.5 − 0.008 = 0.492 and 0.1 + 0.016 = 0.116.
        expectRect(f.actions.made[0].rect, {0.492, 0.492, 0.116, 0.066}, 1e-9);
    }
}

TEST(CanvasOverlay, KeysModesAndCursors)
{
    Fixture f;
    EXPECT_FALSE(f.overlay.takesEvents());
    EXPECT_EQ(f.overlay.cursor(), CanvasOverlay::Cursor::none);
    EXPECT_FALSE(f.overlay.keyDown(CanvasOverlay::Key::escape)); // outside edit mode: passed on
    f.overlay.setEditMode(true);
    EXPECT_FALSE(f.overlay.keyDown(CanvasOverlay::Key::deleteBackward)); // nothing selected: passed on
    EXPECT_TRUE(f.overlay.keyDown(CanvasOverlay::Key::escape));
    f.overlay.selectedEditID = platform::Uuid::random();
    EXPECT_TRUE(f.overlay.keyDown(CanvasOverlay::Key::deleteBackward));
    // The overlay leaves selectedEditID as it is after asking for a deletion, so the second delete
    // key is taken too.
    EXPECT_TRUE(f.overlay.keyDown(CanvasOverlay::Key::deleteForward));
    EXPECT_FALSE(f.overlay.keyDown(CanvasOverlay::Key::other));
    EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"deselect", "delete", "delete"}));

    const std::pair<PDFEditTool, CanvasOverlay::Cursor> cursors[] = {
        {PDFEditTool::select, CanvasOverlay::Cursor::arrow},
        {PDFEditTool::text, CanvasOverlay::Cursor::iBeam},
        {PDFEditTool::ink, CanvasOverlay::Cursor::crosshair},
        {PDFEditTool::stamp, CanvasOverlay::Cursor::crosshair}};
    for (auto [tool, cursor] : cursors) {
        f.overlay.setActiveTool(tool);
        EXPECT_EQ(f.overlay.cursor(), cursor);
    }

    // Switching the tool or a mode in the middle of a gesture discards it.
    f.actions.calls.clear();
    f.overlay.setActiveTool(PDFEditTool::rectangle);
    f.overlay.mouseDown(Fixture::at(0.2, 0.2));
    f.overlay.mouseDragged(Fixture::at(0.5, 0.5));
    f.overlay.setActiveTool(PDFEditTool::ellipse);
    EXPECT_FALSE(f.overlay.interaction());
    // The release that follows a discarded gesture must not finish it with the new tool; the empty
    // call list below covers this and the redaction case.
    f.overlay.mouseUp(Fixture::at(0.5, 0.5));
    f.overlay.setRedactionMode(true);
    f.overlay.mouseDown(Fixture::at(0.2, 0.2));
    f.overlay.setRedactionMode(false);
    EXPECT_FALSE(f.overlay.dragStart());
    f.overlay.mouseUp(Fixture::at(0.5, 0.5));
    EXPECT_TRUE(f.actions.calls.empty());
    // Leaving redaction mode brings back the cursor of the ellipse tool, which stayed active
    // meanwhile.
    EXPECT_EQ(f.overlay.cursor(), CanvasOverlay::Cursor::crosshair);
}
