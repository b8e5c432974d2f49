/*
 * Holds the diff segments of one page with their counts, which the constructor works out so that
 * later queries need no loop.
 */
#pragma once

#include "core/Models/PDFDiffSegment.h"

#include <cstdint>
#include <vector>

namespace tanu::core {

// The diff of one page index; the counts follow from the segments.
class PDFPageDiff {
  public:
    PDFPageDiff(std::int64_t pageIndex, std::vector<PDFDiffSegment> segments);

    std::int64_t pageIndex() const { return pageIndex_; }
    // Same value as the page index, so it is unique only within a list that has one diff per page.
    std::int64_t id() const { return pageIndex_; }
    const std::vector<PDFDiffSegment>& segments() const { return segments_; }
    std::int64_t addedCount() const { return added_; }
    std::int64_t removedCount() const { return removed_; }
    std::int64_t unchangedCount() const { return unchanged_; }
    bool hasChanges() const { return added_ > 0 || removed_ > 0; }

    friend bool operator==(const PDFPageDiff&, const PDFPageDiff&) = default;

  private:
    std::int64_t pageIndex_;
    // Exposed read-only, since the counts are not recomputed after construction.
    std::vector<PDFDiffSegment> segments_;
    std::int64_t added_ = 0;
    std::int64_t removed_ = 0;
    std::int64_t unchanged_ = 0;
};

} // namespace tanu::core
