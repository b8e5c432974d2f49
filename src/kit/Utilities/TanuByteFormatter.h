#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tanu::kit {

// Short texts for sizes, durations and transfer rates (decimal units, a point
// as decimal separator whatever the locale), CSV cells and savings.
class TanuByteFormatter {
  public:
    TanuByteFormatter() = delete;

    // 999 B, 1.5 KB, 1000.0 KB, 1.0 MB, 1.50 GB, 1.00 TB; negative counts show as 0 B.
    static std::string format(std::int64_t bytes);
    // 03:07 below an hour, 1:02:03 from an hour on (hours are not wrapped at 24).
    static std::string formatDuration(double seconds);
    // 999 B/s, 1.0 KB/s, 2.5 MB/s, 2.50 GB/s; negative and not-a-number rates show as 0 B/s.
    static std::string formatRate(double bytesPerSecond);
    // A quoted CSV cell; a leading = + - @ tab or carriage return gets an apostrophe
    // in front so spreadsheets do not run the cell as a formula.
    static std::string csvSafeField(std::string_view text);
    // (original - optimized) / original * 100; 0 when original is not positive.
    static double savingsPercent(std::int64_t original, std::int64_t optimized);
};

} // namespace tanu::kit
