/*
 * Adds up the per-page counts of a diff report. Nothing is cached, so each total walks the pages
 * again and follows later edits to them; a report without pages gives 0.
 */
#include "core/Models/PDFDiffReport.h"

namespace tanu::core {

namespace {
template <typename F> std::int64_t sum(const std::vector<PDFPageDiff>& pages, F f)
{
    std::int64_t total = 0;
    for (const auto& p : pages)
        total += f(p);
    return total;
}
} // namespace

std::int64_t PDFDiffReport::totalAdded() const
{
    return sum(pages, [](const PDFPageDiff& p) { return p.addedCount(); });
}

std::int64_t PDFDiffReport::totalRemoved() const
{
    return sum(pages, [](const PDFPageDiff& p) { return p.removedCount(); });
}

std::int64_t PDFDiffReport::totalUnchanged() const
{
    return sum(pages, [](const PDFPageDiff& p) { return p.unchangedCount(); });
}

std::int64_t PDFDiffReport::changedPageCount() const
{
    // A page counts once however many lines differ in it, so this is a number of pages, not of
    // lines.
    return sum(pages, [](const PDFPageDiff& p) { return p.hasChanges() ? 1 : 0; });
}

} // namespace tanu::core
