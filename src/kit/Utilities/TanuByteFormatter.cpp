/*
 * Turns numbers into short display texts by testing limits from the smallest unit up and printing
 * the scaled value with fixed decimals. The unit is chosen before the decimals are rounded, so a
 * value just under a limit stays in the smaller unit. The CSV and savings helpers stand apart from
 * this, and the result of each call depends on its arguments alone.
 */
#include "kit/Utilities/TanuByteFormatter.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace tanu::kit {

std::string TanuByteFormatter::format(std::int64_t bytes)
{
    if (bytes < 1000)
        return fmt::format("{} B", bytes < 0 ? 0 : bytes);
    const double value = static_cast<double>(bytes);
    // The limit is tested on the exact count: 999,999 bytes are 999.999 KB and print as "1000.0
    // KB", not as "1.0 MB".
    if (bytes < 1'000'000)
        return fmt::format("{:.1f} KB", value / 1e3);
    if (bytes < 1'000'000'000)
        return fmt::format("{:.1f} MB", value / 1e6);
    if (bytes < 1'000'000'000'000)
        return fmt::format("{:.2f} GB", value / 1e9);
    return fmt::format("{:.2f} TB", value / 1e12);
}

std::string TanuByteFormatter::formatDuration(double seconds)
{
    // Not-a-number counts as zero; values beyond the 64-bit range saturate.
    double rounded = std::isnan(seconds) ? 0.0 : std::round(seconds);
    std::int64_t total = 0;
    // This limit lies just below the largest 64-bit value, about 9.22e18. Converting a larger
    // double, or infinity, to an integer would be undefined behaviour.
    if (rounded >= 9.2e18)
        total = std::numeric_limits<std::int64_t>::max();
    else if (rounded > 0)
        total = static_cast<std::int64_t>(rounded);
    // For example, 3723 seconds split into 1 hour, 2 minutes and 3 seconds, giving "1:02:03".
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = (total % 3600) / 60;
    const std::int64_t secs = total % 60;
    if (total < 3600)
        return fmt::format("{:02}:{:02}", minutes, secs);
    return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
}

std::string TanuByteFormatter::formatRate(double bytesPerSecond)
{
    double rate = (std::isnan(bytesPerSecond) || bytesPerSecond < 0) ? 0.0 : bytesPerSecond;
    if (rate < 1000)
        return fmt::format("{} B/s", static_cast<std::int64_t>(std::round(rate)));
    if (rate < 1e6)
        return fmt::format("{:.1f} KB/s", rate / 1e3);
    if (rate < 1e9)
        return fmt::format("{:.1f} MB/s", rate / 1e6);
    return fmt::format("{:.2f} GB/s", rate / 1e9);
}

std::string TanuByteFormatter::csvSafeField(std::string_view text)
{
    std::string cell = "\"";
    if (!text.empty()) {
        const char first = text.front();
        // The apostrophe goes inside the quotes, so =1+1 becomes "'=1+1".
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r')
            cell += '\'';
    }
    for (char c : text) {
        // A quote inside the text is doubled, or it would end the cell early: a"b becomes "a""b".
        if (c == '"')
            cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

double TanuByteFormatter::savingsPercent(std::int64_t original, std::int64_t optimized)
{
    if (original <= 0)
        return 0.0;
    std::int64_t difference = 0;
    // Only a negative optimized size can overflow the difference; fall back to floating point then.
    const double saved = __builtin_sub_overflow(original, optimized, &difference)
                             ? static_cast<double>(original) - static_cast<double>(optimized)
                             : static_cast<double>(difference);
    // 200 shrunk to 150 gives 25; growth gives a negative result, so 100 and 120 give -20.
    return saved / static_cast<double>(original) * 100.0;
}

} // namespace tanu::kit
