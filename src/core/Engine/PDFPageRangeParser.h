#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tanu::core {

// Page-range expressions typed by users ("1-3, 5, 7-9"): 1-based items and
// ranges in, 0-based page indices out, each once, in order of first
// appearance. Throws VORUdovarError: emptyDocument for pageCount < 1, and
// invalidPageRange (carrying the expression as given) for any fault.
class PDFPageRangeParser {
  public:
    static std::vector<std::int64_t> parse(std::string_view expression, std::int64_t pageCount);
};

} // namespace tanu::core
