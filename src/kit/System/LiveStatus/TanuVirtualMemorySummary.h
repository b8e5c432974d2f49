#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tanu::kit {

// The one picture of the machine's memory the suite's memory views show:
// physical memory, compressed memory, swap, and the memory application's
// pools, sparse disk images, RAM disks and frozen applications. Sums stop at
// the 64-bit limits; percentages are clamped to 0…100.
struct TanuVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel = "normal";
    bool isRodaZAZRunning = false;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    std::vector<std::string> diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    std::vector<std::string> sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    std::vector<std::string> ramDiskNames;
    std::int64_t frozenAppCount = 0;
    std::vector<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;

    friend bool operator==(const TanuVirtualMemorySummary&, const TanuVirtualMemorySummary&) = default;

    bool isSwapActive() const { return swapTotalBytes > 0 || swapUsedBytes > 0; }
    bool isRodaZAZVirtualExpansionActive() const
    {
        return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
    }
    bool isAnyVirtualMemoryActive() const { return isRodaZAZVirtualExpansionActive() || swapUsedBytes > 0; }
    std::int64_t totalRodaZAZVirtualCapacityBytes() const;
    std::int64_t totalVirtualAllocatedBytes() const;
    std::int64_t totalVirtualUsedBytes() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    double virtualUsedPercent() const;
    // "0 B" with nothing allocated, else "<used> / <allocated>".
    std::string virtualSpaceUsageText() const;
    // "Pool 2.00 GB + Swap 512.0 MB" …
    std::string compactBadgeText() const;
    // "1.5G", "500M", "0G" …
    std::string compactVirtualUsedToken() const;
};

} // namespace tanu::kit
