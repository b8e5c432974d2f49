/*
 * Compares two PDF documents page by page and reports each page's lines as removed, added or
 * unchanged. The overloads for paths and bytes open both documents and hand them to the overload
 * for open documents, which reads each page's text, normalizes it to lines and diffs them. Pages
 * are paired by index alone, so a page inserted in one document shifts the pairing of those after
 * it.
 */
#include "core/Diff/PDFTextDiffService.h"

#include "core/Diff/LineEditScript.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace tanu::core {

namespace {

// The page's text; a page that cannot be read counts as empty and is noted.
std::string pageText(const platform::PdfDocument& document, int index, bool left, PDFDiffReport& report)
{
    // The shorter document runs out of pages first; its empty text makes the other side's lines
    // all removed or all added.
    if (index >= document.pageCount())
        return {};
    auto page = document.page(index);
    if (!page)
        return {};
    try {
        return page->readText();
    } catch (const std::exception& e) {
        report.pageErrors.push_back({left, index, e.what()});
        return {};
    }
}

} // namespace

std::vector<std::string> PDFTextDiffService::normalizeLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Takes the line from start up to end, trimmed; blank lines are dropped, so spacing between
    // lines never shows up as a difference.
    auto take = [&](size_t end) {
        std::string line =
            platform::unicode::trimmed(text.substr(start, end - start), platform::unicode::TrimSet::whitespace);
        if (!line.empty())
            lines.push_back(std::move(line));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            take(i);
            start = i + 1;
        } else if (text[i] == '\r') {
            take(i);
            // Skips the second half of a CR LF pair, so the pair counts as one break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // The last line may have no break after it.
    take(text.size());
    return lines;
}

std::vector<PDFDiffSegment> PDFTextDiffService::diffLines(const std::vector<std::string>& left,
                                                          const std::vector<std::string>& right)
{
    // Canonically equivalent lines share one identifier, so the search compares integers.
    std::unordered_map<std::string, int32_t> identifiers;
    // Both lists share the map, so equal lines get equal numbers across the two sides. A new line
    // gets the map's size before insertion, a known one keeps its number: A, B, A gives 0, 1, 0.
    auto identify = [&](const std::vector<std::string>& lines) {
        std::vector<int32_t> ids;
        ids.reserve(lines.size());
        for (const auto& line : lines) {
            auto [it, _] = identifiers.emplace(platform::unicode::nfc(line), static_cast<int32_t>(identifiers.size()));
            ids.push_back(it->second);
        }
        return ids;
    };
    std::vector<int32_t> leftIds = identify(left);
    std::vector<int32_t> rightIds = identify(right);
    LineEditScript script = shortestEditScript(leftIds, rightIds);

    // Each left line gives one segment, removed or unchanged, and each inserted right line one
    // more.
    size_t insertedCount = static_cast<size_t>(std::count(script.inserted.begin(), script.inserted.end(), true));
    std::vector<PDFDiffSegment> segments;
    segments.reserve(left.size() + insertedCount);
    size_t j = 0, i = 0;
    // Merges both lists in step, with removals ahead of insertions at the same spot. Left A, B, C
    // against right A, X, C gives unchanged A, removed B, added X, unchanged C.
    while (j < left.size() || i < right.size()) {
        while (j < left.size() && (script.removed[j] || i >= right.size())) {
            segments.push_back(PDFDiffSegment::removed(left[j]));
            ++j;
        }
        if (j >= left.size() && i >= right.size())
            break;
        if (i < right.size() && script.inserted[i]) {
            segments.push_back(PDFDiffSegment::added(right[i]));
            ++i;
        } else if (j < left.size()) {
            // An unchanged line shows the left side's spelling, which may differ from the right's
            // in Unicode composition.
            segments.push_back(PDFDiffSegment::unchanged(left[j]));
            ++j;
            ++i;
        } else {
            segments.push_back(PDFDiffSegment::added(right[i]));
            ++i;
        }
    }
    return segments;
}

PDFDiffReport PDFTextDiffService::compare(const platform::PdfDocument& left, const platform::PdfDocument& right)
{
    // Checked before any page is read, so a locked document raises an error instead of yielding a
    // report.
    if (left.isLocked() || right.isLocked())
        throw VORUdovarError::documentLocked();
    const int leftCount = left.pageCount();
    const int rightCount = right.pageCount();
    const int pairs = std::max(leftCount, rightCount);
    PDFDiffReport report;
    report.leftPageCount = leftCount;
    report.rightPageCount = rightCount;
    report.pages.reserve(static_cast<size_t>(pairs));
    for (int index = 0; index < pairs; ++index) {
        // The left page is read first, so its error precedes the right one's in the report.
        auto leftLines = normalizeLines(pageText(left, index, true, report));
        auto rightLines = normalizeLines(pageText(right, index, false, report));
        auto segments = diffLines(leftLines, rightLines);
        report.pages.emplace_back(index, std::move(segments));
    }
    return report;
}

PDFDiffReport PDFTextDiffService::compare(const std::filesystem::path& leftURL, const std::filesystem::path& rightURL)
{
    // The left file is opened and checked first; when neither can be opened, the error names the
    // left one.
    auto left = platform::PdfDocument::openFile(leftURL);
    if (!left)
        throw VORUdovarError::failedToLoadDocument(leftURL.filename().string());
    auto right = platform::PdfDocument::openFile(rightURL);
    if (!right)
        throw VORUdovarError::failedToLoadDocument(rightURL.filename().string());
    return compare(*left, *right);
}

PDFDiffReport PDFTextDiffService::compare(const std::vector<uint8_t>& leftData, const std::vector<uint8_t>& rightData)
{
    auto left = platform::PdfDocument::open(leftData);
    // Bytes carry no file name, so the error uses a fixed label for each side.
    if (!left)
        throw VORUdovarError::failedToLoadDocument("Original PDF");
    auto right = platform::PdfDocument::open(rightData);
    if (!right)
        throw VORUdovarError::failedToLoadDocument("Comparison PDF");
    return compare(*left, *right);
}

} // namespace tanu::core
