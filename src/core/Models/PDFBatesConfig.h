#pragma once

#include "core/Models/PDFBatesPosition.h"

#include <cstdint>
#include <string>

namespace tanu::platform {
class Json;
}

namespace tanu::core {

// The settings of one Bates numbering run. The constructor clamps; the fields
// stay writable and decoding stores values as given.
struct PDFBatesConfig {
    std::string prefix;
    std::string suffix;
    int64_t startNumber = 0; // 0 or more
    int64_t digits = 3;      // 3...10: minimum width, zero-padded
    PDFBatesPosition position = PDFBatesPosition::bottomRight;
    double fontSize = 6; // 6...24 points
    double marginPt = 8; // 8...120 points from the two nearest edges

    PDFBatesConfig(std::string prefix, std::string suffix, int64_t startNumber, int64_t digits,
                   PDFBatesPosition position, double fontSize, double marginPt);

    // prefix + (max(offset, 0) + startNumber, zero-padded to `digits`) + suffix.
    // A wider number is printed whole; numbers past the 64-bit range print as
    // the largest 64-bit integer.
    std::string formattedStamp(int64_t pageOffset) const;

    // Keys prefix, suffix, startNumber, digits, position, fontSize, marginPt.
    platform::Json toJson() const;
    // Every key is required; throws platform::JsonError.
    static PDFBatesConfig fromJson(const platform::Json& json);

    friend bool operator==(const PDFBatesConfig&, const PDFBatesConfig&) = default;

  private:
    PDFBatesConfig() = default;
};

} // namespace tanu::core
