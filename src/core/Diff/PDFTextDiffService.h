#pragma once

#include "core/Models/PDFDiffReport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Compares the text of two PDF documents page by page and line by line. The
// left document is the reference: `removed` marks a line only the left page
// has, `added` one only the right page has. Pages pair up by position, up to
// the larger page count; a page missing on one side compares with an empty one.
class PDFTextDiffService {
  public:
    // Opens both files (left first); failedToLoadDocument names the file that
    // cannot be opened, documentLocked when either is protected.
    static PDFDiffReport compare(const std::filesystem::path& leftURL, const std::filesystem::path& rightURL);
    // As above for bytes: failedToLoadDocument("Original PDF") / ("Comparison PDF").
    static PDFDiffReport compare(const std::vector<uint8_t>& leftData, const std::vector<uint8_t>& rightData);
    static PDFDiffReport compare(const platform::PdfDocument& left, const platform::PdfDocument& right);

    // The segments that turn `left` into `right`, in reading order: lines are
    // equal when canonically equivalent (NFC), and within one place of change
    // the removed lines come before the added ones.
    static std::vector<PDFDiffSegment> diffLines(const std::vector<std::string>& left,
                                                 const std::vector<std::string>& right);

    // A page's text as compared lines: CR LF and CR become line feeds, spaces
    // and tabs are trimmed at both ends of each line, empty lines are dropped.
    static std::vector<std::string> normalizeLines(std::string_view text);
};

} // namespace tanu::core
