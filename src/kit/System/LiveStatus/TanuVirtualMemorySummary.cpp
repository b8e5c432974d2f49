#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tanu::kit {

namespace {

using telemetry::saturatingAdd;

double percent(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0) {
        return 0;
    }
    const double value = static_cast<double>(part) / static_cast<double>(whole) * 100.0;
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 100.0);
}

std::string formatted(std::int64_t bytes)
{
    return TanuByteFormatter::format(bytes);
}

} // namespace

std::int64_t TanuVirtualMemorySummary::totalRodaZAZVirtualCapacityBytes() const
{
    return saturatingAdd(saturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes), ramDiskTotalBytes);
}

std::int64_t TanuVirtualMemorySummary::totalVirtualAllocatedBytes() const
{
    return saturatingAdd(totalRodaZAZVirtualCapacityBytes(), std::max(swapTotalBytes, swapUsedBytes));
}

std::int64_t TanuVirtualMemorySummary::totalVirtualUsedBytes() const
{
    return saturatingAdd(saturatingAdd(saturatingAdd(swapUsedBytes, diskPoolActualDiskBytes), sparseDiskActualBytes),
                         ramDiskTotalBytes);
}

std::int64_t TanuVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const
{
    return saturatingAdd(physicalTotalBytes, totalVirtualAllocatedBytes());
}

std::int64_t TanuVirtualMemorySummary::totalEffectiveUsedBytes() const
{
    return saturatingAdd(physicalUsedBytes, totalVirtualUsedBytes());
}

double TanuVirtualMemorySummary::physicalUsedPercent() const
{
    return percent(physicalUsedBytes, physicalTotalBytes);
}
double TanuVirtualMemorySummary::swapUsedPercent() const
{
    return percent(swapUsedBytes, swapTotalBytes);
}
double TanuVirtualMemorySummary::virtualUsedPercent() const
{
    return percent(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

std::string TanuVirtualMemorySummary::virtualSpaceUsageText() const
{
    const auto allocated = totalVirtualAllocatedBytes();
    if (allocated < 1) {
        return "0 B";
    }
    return formatted(totalVirtualUsedBytes()) + " / " + formatted(allocated);
}

std::string TanuVirtualMemorySummary::compactBadgeText() const
{
    std::vector<std::string> parts;
    if (activeDiskPoolCount >= 1) {
        parts.push_back("Pool " + formatted(diskPoolVirtualBytes));
    }
    if (mountedSparseDiskCount >= 1) {
        parts.push_back("vDisk " + formatted(sparseDiskVirtualBytes));
    }
    if (mountedRAMDiskCount >= 1) {
        parts.push_back("RAMDisk " + formatted(ramDiskTotalBytes));
    }
    if (swapUsedBytes >= 1) {
        parts.push_back("Swap " + formatted(swapUsedBytes));
    } else if (swapTotalBytes >= 1 && parts.empty()) {
        parts.push_back("Swap 0 B / " + formatted(swapTotalBytes));
    }
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : " + ") + part;
    }
    return text;
}

std::string TanuVirtualMemorySummary::compactVirtualUsedToken() const
{
    const auto used = totalVirtualUsedBytes();
    const auto allocated = totalVirtualAllocatedBytes();
    if (used > 0) {
        const double g = static_cast<double>(used) / 1e9;
        if (g >= 100) {
            return fmt::format("{:.0f}G", g);
        }
        if (g >= 1) {
            return fmt::format("{:.1f}G", g);
        }
        return fmt::format("{:.0f}M", static_cast<double>(used) / 1e6);
    }
    if (allocated <= 0) {
        return "0G";
    }
    const double a = static_cast<double>(allocated) / 1e9;
    return a >= 10 ? fmt::format("{:.0f}G", a) : fmt::format("{:.1f}G", a);
}

} // namespace tanu::kit
