#include "app/Models/PendingPageMap.h"

namespace tanu::studio {

PendingPageMap PendingPageMap::insertion(std::int64_t at)
{
    return {[at](std::int64_t i) -> std::optional<std::int64_t> { return i >= at ? i + 1 : i; }, {}};
}

PendingPageMap PendingPageMap::deletion(std::int64_t removed)
{
    return {[removed](std::int64_t i) -> std::optional<std::int64_t> {
                if (i == removed)
                    return std::nullopt;
                return i > removed ? i - 1 : i;
            },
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
            {}};
}

PendingPageMap PendingPageMap::rotation(std::int64_t index, int quarterTurns)
{
    return {[](std::int64_t i) -> std::optional<std::int64_t> { return i; },
            [index, quarterTurns](std::int64_t i) { return i == index ? quarterTurns : 0; }};
}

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
