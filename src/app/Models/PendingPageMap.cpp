#include "app/Models/PendingPageMap.h"

#include <algorithm>

namespace tanu::studio {

PendingPageMap PendingPageMap::insertion(std::int64_t at)
{
    return {[at](std::int64_t i) -> std::optional<std::int64_t> { return i >= at ? i + 1 : i; }, {}, {}, {}};
}

PendingPageMap PendingPageMap::deletion(std::int64_t removed)
{
    return {[removed](std::int64_t i) -> std::optional<std::int64_t> {
                if (i == removed)
                    return std::nullopt;
                return i > removed ? i - 1 : i;
            },
            {},
            {},
            {}};
}

PendingPageMap PendingPageMap::move(std::int64_t from, std::int64_t to)
{
    return {[from, to](std::int64_t i) -> std::optional<std::int64_t> {
                if (i == from)
                    return to;
                if (from < to && i > from && i <= to)
                    return i - 1;
                if (to < from && i >= to && i < from)
                    return i + 1;
                return i;
            },
            {},
            {},
            {}};
}

PendingPageMap PendingPageMap::rotation(std::int64_t index, int quarterTurns, platform::Size uprightSize)
{
    return {[](std::int64_t i) -> std::optional<std::int64_t> { return i; },
            [index, quarterTurns](std::int64_t i) { return i == index ? quarterTurns : 0; },
            uprightSize,
            {}};
}

PendingPageMap PendingPageMap::redrawing(std::set<std::int64_t> pages)
{
    return {[](std::int64_t i) -> std::optional<std::int64_t> { return i; },
            {},
            {},
            [pages = std::move(pages)](std::int64_t i) { return pages.count(i) > 0; }};
}

namespace {

// Items that are read upright: turning them with the page would stand their
// text on its side or squeeze it into a column.
bool keepsUpright(core::PDFEditItemKind kind)
{
    return kind == core::PDFEditItemKind::text || kind == core::PDFEditItemKind::stamp ||
           kind == core::PDFEditItemKind::image;
}

// `rect` keeps its size in points on the page of `size` turned by quarter
// turns; its centre moves with the page, and it is kept inside the page where it fits.
platform::Rect uprightAfterTurn(const platform::Rect& rect, int quarterTurns, platform::Size size)
{
    int n = ((quarterTurns % 4) + 4) % 4;
    double width = rect.width, height = rect.height;
    if (n % 2 == 1 && size.width > 0 && size.height > 0) {
        // The page's sides swap: the same points are another share of each side.
        width = rect.width * size.width / size.height;
        height = rect.height * size.height / size.width;
    }
    auto centre =
        PendingPageMap::turned(core::PDFNormalizedPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), n);
    auto place = [](double middle, double extent) {
        double start = middle - extent / 2;
        return extent <= 1 ? std::clamp(start, 0.0, 1 - extent) : start;
    };
    return {place(centre.x, width), place(centre.y, height), width, height};
}

} // namespace

core::PDFNormalizedPoint PendingPageMap::turned(core::PDFNormalizedPoint p, int quarterTurns)
{
    // A clockwise quarter turn of the page takes the upright point (x, y) to (y, 1 − x).
    for (int n = ((quarterTurns % 4) + 4) % 4; n > 0; --n)
        p = {p.y, 1 - p.x};
    return p;
}

platform::Rect PendingPageMap::turned(const platform::Rect& rect, int quarterTurns)
{
    platform::Rect r = rect;
    for (int n = ((quarterTurns % 4) + 4) % 4; n > 0; --n)
        r = {r.y, 1 - r.x - r.width, r.height, r.width};
    return r;
}

bool PendingPageMap::apply(core::PDFEditItem& item) const
{
    int turns = quarterTurns ? quarterTurns(item.pageIndex) : 0;
    auto index = newIndex(item.pageIndex);
    if (!index)
        return false;
    item.pageIndex = *index;
    if (turns % 4 == 0)
        return true;
    if (keepsUpright(item.kind)) {
        item.normalizedRect = uprightAfterTurn(item.normalizedRect, turns, turnedPageSize);
        return true;
    }
    item.normalizedRect = turned(item.normalizedRect, turns);
    // Ink strokes and arrow ends are page points; a signature's strokes are
    // points of its own rectangle, which turns with it.
    for (auto& stroke : item.strokes)
        for (auto& point : stroke)
            point = turned(point, turns);
    if (item.startPoint)
        item.startPoint = turned(*item.startPoint, turns);
    if (item.endPoint)
        item.endPoint = turned(*item.endPoint, turns);
    return true;
}

bool PendingPageMap::apply(core::RedactionRegion& region) const
{
    int turns = quarterTurns ? quarterTurns(region.pageIndex) : 0;
    auto index = newIndex(region.pageIndex);
    if (!index)
        return false;
    region.pageIndex = *index;
    if (turns % 4 != 0)
        region.normalizedRect = turned(region.normalizedRect, turns);
    return true;
}

} // namespace tanu::studio
