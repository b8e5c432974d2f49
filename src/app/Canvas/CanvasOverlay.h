#pragma once

#include "app/Canvas/CanvasActions.h"
#include "app/Canvas/CanvasLayout.h"
#include "core/Models/PDFEditItem.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/RedactionRegion.h"

#include <optional>
#include <variant>
#include <vector>

namespace tanu::app {

// The edit and redaction overlay's interaction: modes, hit testing, the
// gestures and their thresholds. Points are in the layout's view space
// (y up). It never changes a tab; finished gestures go to the actions.
class CanvasOverlay {
  public:
    enum class Cursor { none, crosshair, arrow, iBeam };

    struct Move {
        core::PDFEditItem original;
        core::PDFNormalizedPoint startNormalized;
        bool recordedUndo = false;
    };
    struct Resize {
        core::PDFEditItem original;
        core::PDFNormalizedPoint startNormalized;
        bool recordedUndo = false;
    };
    struct DrawBox {
        platform::Point startView;
        platform::Point currentView;
    };
    struct DrawArrow {
        int pageIndex = 0;
        core::PDFNormalizedPoint startNorm;
        core::PDFNormalizedPoint currentNorm;
    };
    struct DrawInk {
        int pageIndex = 0;
        std::vector<core::PDFNormalizedPoint> points;
    };
    using Interaction = std::variant<Move, Resize, DrawBox, DrawArrow, DrawInk>;

    enum class Key { deleteBackward, deleteForward, escape, other };

    CanvasOverlay(const CanvasLayout& layout, CanvasActions* actions) : layout_(layout), actions_(actions) {}
    void setActions(CanvasActions* actions) { actions_ = actions; }

    // A change of either mode or of the tool ends the gesture in progress.
    void setRedactionMode(bool on);
    void setEditMode(bool on);
    void setActiveTool(core::PDFEditTool tool);
    bool isRedactionMode() const { return redactionMode_; }
    bool isEditMode() const { return editMode_; }
    core::PDFEditTool activeTool() const { return tool_; }

    std::vector<core::RedactionRegion> pendingRedactions;
    std::vector<core::PDFEditItem> pendingEdits;
    std::optional<platform::Uuid> selectedEditID;

    // Whether the overlay takes pointer events; outside both modes they go
    // to the page below (text selection, links, scrolling).
    bool takesEvents() const { return redactionMode_ || editMode_; }
    Cursor cursor() const;

    void mouseDown(platform::Point viewPoint);
    void mouseDragged(platform::Point viewPoint);
    void mouseUp(platform::Point viewPoint);
    // True when the key was consumed.
    bool keyDown(Key key);

    const std::optional<platform::Point>& dragStart() const { return dragStart_; }
    const std::optional<platform::Point>& dragCurrent() const { return dragCurrent_; }
    const std::optional<Interaction>& interaction() const { return interaction_; }

    // Geometry shared with the drawing.
    std::optional<platform::Rect> pageBoundsInOverlay(int pageIndex) const;
    std::optional<platform::Rect> viewRect(const platform::Rect& normalized, int pageIndex) const;
    std::optional<core::PDFNormalizedPoint> normalizedPoint(platform::Point viewPoint, int pageIndex) const;
    struct PageRect {
        int pageIndex;
        platform::Rect normalizedRect;
    };
    std::optional<PageRect> normalizedRectForViewRect(const platform::Rect& viewRect) const;

    static core::PDFEditItem translateItem(const core::PDFEditItem& item, double dx, double dy);
    static core::PDFEditItem resizeItem(const core::PDFEditItem& item, double dx, double dy);
    // Normalized width and height of an item made by a click, per tool.
    static std::optional<platform::Size> defaultSize(core::PDFEditTool tool);

    // Gesture thresholds.
    static constexpr double redactionMinSide = 6; // view points, strictly more
    static constexpr double clickMaxSide = 10;    // view points, strictly less in both
    static constexpr double inkMinStep = 0.0025;  // normalized
    static constexpr double arrowClickDistance = 0.015;
    static constexpr double hitSlop = 4;         // view points around an item
    static constexpr double handleGrabSide = 20; // view points
    static constexpr double resizeMinWidth = 0.03;
    static constexpr double resizeMinHeight = 0.025;

  private:
    void endGesture();
    void selectMouseDown(platform::Point p);
    void finishBox(const DrawBox& box, platform::Point end);
    void finishArrow(const DrawArrow& arrow);
    void finishInk(const DrawInk& ink);
    void addMade(std::optional<core::PDFEditItem> item);

    const CanvasLayout& layout_;
    CanvasActions* actions_;
    bool redactionMode_ = false;
    bool editMode_ = false;
    core::PDFEditTool tool_ = core::PDFEditTool::select;
    std::optional<platform::Point> dragStart_;
    std::optional<platform::Point> dragCurrent_;
    std::optional<Interaction> interaction_;
};

} // namespace tanu::app
