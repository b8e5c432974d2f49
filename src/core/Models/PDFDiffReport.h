#pragma once

#include "core/Models/PDFPageDiff.h"

#include <cstdint>
#include <vector>

namespace tanu::core {

// The line diff of two documents, one entry per compared page index.
struct PDFDiffReport {
    std::vector<PDFPageDiff> pages;
    std::int64_t leftPageCount = 0;
    std::int64_t rightPageCount = 0;

    std::int64_t totalAdded() const;
    std::int64_t totalRemoved() const;
    std::int64_t totalUnchanged() const;
    std::int64_t changedPageCount() const;

    friend bool operator==(const PDFDiffReport&, const PDFDiffReport&) = default;
};

} // namespace tanu::core
