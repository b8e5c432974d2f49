#pragma once

#include "core/Models/PDFEditItem.h"
#include "core/Models/RedactionRegion.h"

#include <functional>
#include <optional>
#include <set>

namespace tanu::studio {

// How a page operation moves what is pending on the pages: the new index of
// each old page (none: the page is gone, and its items with it) and, for a
// page that was turned, the clockwise quarter turns its content made, so an
// item keeps covering the same content.
struct PendingPageMap {
    std::function<std::optional<std::int64_t>(std::int64_t)> newIndex;
    std::function<int(std::int64_t)> quarterTurns; // of the old page index; may be empty
    // The upright size in points of the turned page before its turn (rotation only).
    platform::Size turnedPageSize;
    // Whether what the old page shows changed where it stands (burnt-in
    // edits or boxes); may be empty.
    std::function<bool(std::int64_t)> redrawn;

    // Pages from `at` on move up by one (a page was inserted at `at`).
    static PendingPageMap insertion(std::int64_t at);
    // Page `removed` is gone; later pages move down by one.
    static PendingPageMap deletion(std::int64_t removed);
    // The page at `from` now stands at `to`.
    static PendingPageMap move(std::int64_t from, std::int64_t to);
    // Every page stays where it was; what the pages of `pages` show changed.
    static PendingPageMap redrawing(std::set<std::int64_t> pages);
    // The same for the pages that `items` (edits, redaction boxes) lie on.
    template <class Items> static PendingPageMap redrawingPagesOf(const Items& items)
    {
        std::set<std::int64_t> pages;
        for (const auto& item : items)
            pages.insert(item.pageIndex);
        return redrawing(std::move(pages));
    }
    // Page `index`, `uprightSize` points upright before, was turned
    // clockwise by `quarterTurns` × 90 degrees. Redaction boxes, marks and
    // drawings turn with the content; text, stamp and image items keep their
    // upright size and reading direction, and only their centre follows.
    static PendingPageMap rotation(std::int64_t index, int quarterTurns, platform::Size uprightSize);

    // Applies the map: false when the item's page is gone.
    bool apply(core::PDFEditItem& item) const;
    bool apply(core::RedactionRegion& region) const;

    // A normalized point and rectangle of an upright page turned clockwise by quarter turns.
    static core::PDFNormalizedPoint turned(core::PDFNormalizedPoint p, int quarterTurns);
    static platform::Rect turned(const platform::Rect& r, int quarterTurns);
};

} // namespace tanu::studio
