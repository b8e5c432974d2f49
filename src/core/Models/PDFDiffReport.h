#pragma once

#include "core/Models/PDFPageDiff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tanu::core {

// The line diff of two documents, one entry per compared page index.
struct PDFDiffReport {
    std::vector<PDFPageDiff> pages;
    std::int64_t leftPageCount = 0;
    std::int64_t rightPageCount = 0;
    // Pages whose text could not be read (compared as empty), with the reason.
    struct PageError {
        bool left = true;       // of the left document, else the right one
        std::int64_t index = 0; // 0-based
        std::string reason;
        friend bool operator==(const PageError&, const PageError&) = default;
    };
    std::vector<PageError> pageErrors;

    std::int64_t totalAdded() const;
    std::int64_t totalRemoved() const;
    std::int64_t totalUnchanged() const;
    std::int64_t changedPageCount() const;

    friend bool operator==(const PDFDiffReport&, const PDFDiffReport&) = default;
};

} // namespace tanu::core
