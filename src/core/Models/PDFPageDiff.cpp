/*
 * Takes over a page's diff segments and counts them once by kind.
 */
#include "core/Models/PDFPageDiff.h"

namespace tanu::core {

PDFPageDiff::PDFPageDiff(std::int64_t pageIndex, std::vector<PDFDiffSegment> segments)
    : pageIndex_(pageIndex), segments_(std::move(segments))
{
    // Loops over the member, because the parameter of the same content has already been moved
    // from.
    for (const auto& s : segments_) {
        switch (s.kind) {
        case PDFDiffSegment::Kind::unchanged:
            ++unchanged_;
            break;
        case PDFDiffSegment::Kind::added:
            ++added_;
            break;
        case PDFDiffSegment::Kind::removed:
            ++removed_;
            break;
        }
    }
}

} // namespace tanu::core
