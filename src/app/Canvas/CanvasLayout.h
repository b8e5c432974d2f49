#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <vector>

namespace tanu::app {

// Where the canvas shows its pages: upright pages (crop box, rotation applied)
// times the scale, stacked top to bottom with a gap, centred across, and the
// part of that column the viewport shows.
//
// Two spaces meet here. Page space is a page's upright space in points, y up,
// origin at its lower left corner (what the engine and the edit items use).
// View space is the viewport in points, y up, origin at its lower left corner:
// the overlay's space, so its rules read with y growing upwards. Qt's y-down
// item space is reached through toItem()/fromItem() only.
class CanvasLayout {
  public:
    static constexpr double minScale = 0.35;
    static constexpr double maxScale = 4.0;
    // Space around the column and between pages, in view points.
    static constexpr double margin = 12;
    static constexpr double pageGap = 10;

    // New sizes keep the reader's place (the page at the viewport's top).
    void setPageSizes(std::vector<platform::Size> uprightSizes);
    const std::vector<platform::Size>& pageSizes() const { return sizes_; }
    int pageCount() const { return static_cast<int>(sizes_.size()); }

    // Keeps the page at the top of the viewport where it was, relative to
    // that page, when the scale changes. The scale is held within 0.35...4.
    void setScale(double scale);
    double scale() const { return scale_; }
    void setViewportSize(platform::Size size);
    platform::Size viewportSize() const { return viewport_; }

    // Scroll offsets: the content point (y down from the column's top) at the
    // viewport's top left corner, each held within its range.
    void scrollTo(double x, double y);
    double scrollX() const { return scrollX_; }
    double scrollY() const { return scrollY_; }
    platform::Size contentSize() const;
    double maxScrollX() const;
    double maxScrollY() const;

    // The page the reader is on: set by goToPage(), otherwise the page under
    // the viewport's upper third. -1 without pages.
    int currentPage() const { return currentPage_; }
    // Scrolls so the page's top edge is at the viewport's top (as far as the
    // scroll range allows) and makes it the current page, also for a short
    // last page that cannot reach the top. Out of range does nothing.
    void goToPage(int index);
    // Scrolls so that `rect` (page space) is visible, centred when it must
    // move, and makes its page the current one.
    void scrollToVisible(int index, const platform::Rect& rect);

    // The page's rectangle in view space; none for an index out of range.
    std::optional<platform::Rect> pageRect(int index) const;
    // Pages whose rectangles meet the viewport, top to bottom.
    std::vector<int> visiblePages() const;
    // The page under a view point; with `nearest`, the closest page when the
    // point lies beside or between pages.
    std::optional<int> pageAt(platform::Point viewPoint, bool nearest) const;

    platform::Point viewFromPage(int index, platform::Point pagePoint) const;
    platform::Point pageFromView(int index, platform::Point viewPoint) const;
    platform::Rect viewFromPage(int index, const platform::Rect& pageRect) const;
    platform::Rect pageFromView(int index, const platform::Rect& viewRect) const;

    // The one adapter to Qt's item space (y down from the top).
    platform::Point toItem(platform::Point viewPoint) const { return {viewPoint.x, viewport_.height - viewPoint.y}; }
    platform::Point fromItem(platform::Point itemPoint) const { return {itemPoint.x, viewport_.height - itemPoint.y}; }
    platform::Rect toItem(const platform::Rect& viewRect) const;

  private:
    // Where the reader is: the page at the viewport's top and how far into it.
    struct Place {
        int page = -1;
        double fraction = 0; // of the page's height, when inside the page
        double gap = 0;      // view points above the page, when in the gap
        double centreX = 0.5;
    };
    Place place() const;
    void restore(const Place& place);
    // Content space: y down from the column's top, x from its left.
    platform::Rect contentRect(int index) const;
    void relayout();
    void updateCurrentPage();
    void clampScroll();

    std::vector<platform::Size> sizes_;
    std::vector<double> tops_; // content y of each page's top edge at the current scale
    double columnWidth_ = 0;   // widest page times the scale
    double scale_ = 1;
    platform::Size viewport_;
    double scrollX_ = 0;
    double scrollY_ = 0;
    int currentPage_ = -1;
};

} // namespace tanu::app
