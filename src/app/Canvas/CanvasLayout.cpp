/*
 * Lays out scaled pages in one centred column and converts between page, view and item
 * coordinates. relayout() derives page tops and column width from the sizes and the scale, so it
 * must run after either changes and before anything reads a position. Both setters concerned take
 * a Place first and restore it afterwards, which keeps the reader's spot. Scroll changes end in
 * clampScroll(); scrollTo() then derives the current page from the position, while goToPage() and
 * scrollToVisible() set it themselves.
 */
#include "app/Canvas/CanvasLayout.h"

#include <algorithm>
#include <cmath>

namespace tanu::app {

using platform::Point;
using platform::Rect;
using platform::Size;

CanvasLayout::Place CanvasLayout::place() const
{
    Place place;
    if (sizes_.empty())
        return place;
    // The margin lets a page count as the top one while its edge is still just below the
    // viewport's: at scroll 0 the first top is 12, giving page 0 with a gap of -12.
    auto it = std::upper_bound(tops_.begin(), tops_.end(), scrollY_ + margin);
    place.page = std::max(0, static_cast<int>(it - tops_.begin()) - 1);
    double offset = scrollY_ - tops_[size_t(place.page)];
    // Inside the page: the same fraction of it; in the gap above: the same gap.
    if (offset < 0)
        place.gap = offset;
    else
        place.fraction = offset / (sizes_[size_t(place.page)].height * scale_);
    place.centreX = contentSize().width > 0 ? (scrollX_ + viewport_.width / 2) / contentSize().width : 0.5;
    return place;
}

void CanvasLayout::restore(const Place& place)
{
    // Only one of gap and fraction is non-zero. The gap is not scaled, as margins are fixed; a
    // fraction of 0.25 in a page 800 high means 200 points at scale 1 and 400 at scale 2.
    if (place.page >= 0 && place.page < pageCount())
        scrollY_ = tops_[size_t(place.page)] + place.gap + place.fraction * sizes_[size_t(place.page)].height * scale_;
    scrollX_ = place.centreX * contentSize().width - viewport_.width / 2;
    clampScroll();
}

void CanvasLayout::setPageSizes(std::vector<Size> uprightSizes)
{
    // Taken before sizes_ changes, because place() needs sizes and tops that match.
    Place before = place();
    sizes_ = std::move(uprightSizes);
    for (Size& s : sizes_) {
        // A floor of 1 keeps the division by page height in place() away from zero, and NaN or
        // infinity never reaches the tops.
        s.width = std::isfinite(s.width) ? std::max(1.0, s.width) : 1.0;
        s.height = std::isfinite(s.height) ? std::max(1.0, s.height) : 1.0;
    }
    relayout();
    currentPage_ = sizes_.empty() ? -1 : std::clamp(currentPage_, 0, pageCount() - 1);
    restore(before);
}

void CanvasLayout::setScale(double scale)
{
    // std::clamp() would pass a NaN through, and it would spread to every top.
    if (!std::isfinite(scale))
        return;
    scale = std::clamp(scale, minScale, maxScale);
    if (scale == scale_)
        return;
    Place before = place();
    scale_ = scale;
    relayout();
    restore(before);
}

void CanvasLayout::setViewportSize(Size size)
{
    viewport_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    clampScroll();
}

// Two pages 100 high at scale 1 get tops 12 and 122, and contentSize() then reports a height of
// 234.
void CanvasLayout::relayout()
{
    tops_.resize(sizes_.size());
    double y = margin;
    columnWidth_ = 0;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        tops_[i] = y;
        y += sizes_[i].height * scale_ + pageGap;
        columnWidth_ = std::max(columnWidth_, sizes_[i].width * scale_);
    }
}

Size CanvasLayout::contentSize() const
{
    if (sizes_.empty())
        return {0, 0};
    const Size& last = sizes_.back();
    return {columnWidth_ + 2 * margin, tops_.back() + last.height * scale_ + margin};
}

double CanvasLayout::maxScrollX() const
{
    return std::max(0.0, contentSize().width - viewport_.width);
}
double CanvasLayout::maxScrollY() const
{
    return std::max(0.0, contentSize().height - viewport_.height);
}

void CanvasLayout::clampScroll()
{
    scrollX_ = std::clamp(std::isfinite(scrollX_) ? scrollX_ : 0.0, 0.0, maxScrollX());
    scrollY_ = std::clamp(std::isfinite(scrollY_) ? scrollY_ : 0.0, 0.0, maxScrollY());
}

void CanvasLayout::scrollTo(double x, double y)
{
    scrollX_ = x;
    scrollY_ = y;
    clampScroll();
    updateCurrentPage();
}

void CanvasLayout::updateCurrentPage()
{
    if (sizes_.empty()) {
        currentPage_ = -1;
        return;
    }
    // View y grows upwards, so two thirds of the height lies one third below the top edge: a
    // viewport 600 high is probed 200 points down.
    auto page = pageAt({viewport_.width / 2, viewport_.height * 2 / 3}, true);
    if (page)
        currentPage_ = *page;
}

void CanvasLayout::goToPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    scrollY_ = tops_[size_t(index)] - margin;
    clampScroll();
    currentPage_ = index;
}

void CanvasLayout::scrollToVisible(int index, const Rect& rect)
{
    if (index < 0 || index >= pageCount())
        return;
    Rect content = contentRect(index);
    Rect r = rect.standardized();
    // Page y grows upwards and content y downwards, so the rectangle's upper edge is measured from
    // the page's top: maxY 700 on a page 800 high lies 100 points down at scale 1.
    double top = content.y + (sizes_[size_t(index)].height - r.maxY()) * scale_;
    double bottom = top + r.height * scale_;
    double left = content.x + r.x * scale_, right = left + r.width * scale_;
    if (top < scrollY_ || bottom > scrollY_ + viewport_.height)
        scrollY_ = (top + bottom) / 2 - viewport_.height / 2;
    if (left < scrollX_ || right > scrollX_ + viewport_.width)
        scrollX_ = (left + right) / 2 - viewport_.width / 2;
    clampScroll();
    currentPage_ = index;
}

// The index must be in range; callers check it. Taking the wider of content and viewport centres a
// column narrower than the window.
Rect CanvasLayout::contentRect(int index) const
{
    const Size& s = sizes_[size_t(index)];
    double width = std::max(contentSize().width, viewport_.width);
    return {(width - s.width * scale_) / 2, tops_[size_t(index)], s.width * scale_, s.height * scale_};
}

std::optional<Rect> CanvasLayout::pageRect(int index) const
{
    if (index < 0 || index >= pageCount())
        return std::nullopt;
    Rect c = contentRect(index);
    return Rect{c.x - scrollX_, viewport_.height - (c.y - scrollY_ + c.height), c.width, c.height};
}

std::vector<int> CanvasLayout::visiblePages() const
{
    std::vector<int> result;
    if (sizes_.empty())
        return result;
    // Tops ascend, so a binary search finds the last page starting at or above the viewport's top;
    // the check in the loop drops it if it ends before that edge.
    auto it = std::upper_bound(tops_.begin(), tops_.end(), scrollY_);
    int first = std::max(0, static_cast<int>(it - tops_.begin()) - 1);
    for (int i = first; i < pageCount(); ++i) {
        double top = tops_[size_t(i)];
        if (top >= scrollY_ + viewport_.height)
            break;
        if (top + sizes_[size_t(i)].height * scale_ > scrollY_)
            result.push_back(i);
    }
    return result;
}

std::optional<int> CanvasLayout::pageAt(Point viewPoint, bool nearest) const
{
    if (sizes_.empty())
        return std::nullopt;
    double contentY = scrollY_ + (viewport_.height - viewPoint.y);
    auto it = std::upper_bound(tops_.begin(), tops_.end(), contentY);
    int above = std::max(0, static_cast<int>(it - tops_.begin()) - 1);
    auto distance = [&](int i) {
        Rect r = *pageRect(i);
        double dx = std::max({r.minX() - viewPoint.x, 0.0, viewPoint.x - r.maxX()});
        double dy = std::max({r.minY() - viewPoint.y, 0.0, viewPoint.y - r.maxY()});
        return std::hypot(dx, dy);
    };
    if (distance(above) == 0 && pageRect(above)->contains(viewPoint))
        return above;
    if (!nearest)
        return std::nullopt;
    // Pages are stacked in order, so only the page at or above the point and the one after it are
    // compared; a tie keeps the upper one.
    int best = above;
    if (above + 1 < pageCount() && distance(above + 1) < distance(above))
        best = above + 1;
    return best;
}

// An index out of range returns the point unchanged, here and in pageFromView().
Point CanvasLayout::viewFromPage(int index, Point p) const
{
    auto r = pageRect(index);
    if (!r)
        return p;
    return {r->x + p.x * scale_, r->y + p.y * scale_};
}

Point CanvasLayout::pageFromView(int index, Point v) const
{
    auto r = pageRect(index);
    if (!r)
        return v;
    return {(v.x - r->x) / scale_, (v.y - r->y) / scale_};
}

Rect CanvasLayout::viewFromPage(int index, const Rect& rect) const
{
    Rect r = rect.standardized();
    // Both spaces have y up, so the lower left corner maps directly and only the size needs
    // scaling.
    Point origin = viewFromPage(index, Point{r.x, r.y});
    return {origin.x, origin.y, r.width * scale_, r.height * scale_};
}

Rect CanvasLayout::pageFromView(int index, const Rect& rect) const
{
    Rect r = rect.standardized();
    Point origin = pageFromView(index, Point{r.x, r.y});
    return {origin.x, origin.y, r.width / scale_, r.height / scale_};
}

Rect CanvasLayout::toItem(const Rect& viewRect) const
{
    Rect r = viewRect.standardized();
    // The upper edge becomes the origin once y points down: in a viewport 600 high, a rectangle at
    // y 100 with height 50 lands at 450.
    return {r.x, viewport_.height - r.maxY(), r.width, r.height};
}

} // namespace tanu::app
