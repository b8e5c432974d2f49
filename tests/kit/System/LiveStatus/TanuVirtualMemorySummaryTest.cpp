/*
 * Checks the texts, flags and percentages that a virtual memory summary derives from raw byte
 * counts. Each case sets a few fields on a default summary and compares the results with figures
 * worked out by hand. Sizes are decimal, so 1 GB is 1'000'000'000 bytes. The last test pushes the
 * counts to their limits, where percentages must stay within bounds and sums must not wrap round.
 */
#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"

#include <gtest/gtest.h>

#include <limits>

using tanu::kit::TanuVirtualMemorySummary;

TEST(TanuVirtualMemorySummaryTest, BadgeTextTokenAndUsageText)
{
    struct Case {
        const char* name;
        std::function<void(TanuVirtualMemorySummary&)> setup;
        std::string badge;
        std::string token;
        std::string usage;
    };
    // The token shows the used space, or the allocated space when nothing is used: 2 GB of idle
    // swap plus a 64 GB pool gives 66G. That idle swap also drops out of the badge once a pool is
    // there.
    const std::vector<Case> cases = {
        {"nothing", [](auto&) {}, "", "0G", "0 B"},
        {"swap allocated, not used", [](auto& s) { s.swapTotalBytes = 2'000'000'000; }, "Swap 0 B / 2.00 GB", "2.0G",
         "0 B / 2.00 GB"},
        {"swap allocated and a pool",
         [](auto& s) {
             s.swapTotalBytes = 2'000'000'000;
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 64'000'000'000;
         },
         "Pool 64.00 GB", "66G", "0 B / 66.00 GB"},
        {"500 MB used", [](auto& s) { s.swapUsedBytes = 500'000'000; }, "Swap 500.0 MB", "500M", "500.0 MB / 500.0 MB"},
        {"1.5 GB used", [](auto& s) { s.swapUsedBytes = 1'500'000'000; }, "Swap 1.50 GB", "1.5G", "1.50 GB / 1.50 GB"},
        {"150 GB used, every device",
         [](auto& s) {
             // A RAM disk counts as fully used, so 149 GB on the sparse disk plus 1 GB gives 150
             // GB used, out of 200 + 1 = 201 GB.
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 200'000'000'000;
             s.sparseDiskActualBytes = 149'000'000'000;
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 1'000'000'000;
         },
         "vDisk 200.00 GB + RAMDisk 1.00 GB", "150G", "150.00 GB / 201.00 GB"},
        {"8 GB allocated", [](auto& s) { s.swapTotalBytes = 8'000'000'000; }, "Swap 0 B / 8.00 GB", "8.0G",
         "0 B / 8.00 GB"},
    };
    for (const auto& c : cases) {
        TanuVirtualMemorySummary s;
        c.setup(s);
        EXPECT_EQ(s.compactBadgeText(), c.badge) << c.name;
        EXPECT_EQ(s.compactVirtualUsedToken(), c.token) << c.name;
        EXPECT_EQ(s.virtualSpaceUsageText(), c.usage) << c.name;
    }
}

TEST(TanuVirtualMemorySummaryTest, FlagsPercentagesAndSaturatedSums)
{
    TanuVirtualMemorySummary s;
    s.swapTotalBytes = 1'000;
    EXPECT_TRUE(s.isSwapActive());
    EXPECT_FALSE(s.isAnyVirtualMemoryActive()) << "allocated swap that is not in use does not count";
    s.swapUsedBytes = 2'500; // more used than allocated: clamped
    EXPECT_TRUE(s.isAnyVirtualMemoryActive());
    EXPECT_EQ(s.swapUsedPercent(), 100);
    // The physical total is still 0 here, which must give 0 and not a division by zero.
    EXPECT_EQ(s.physicalUsedPercent(), 0);
    s.physicalTotalBytes = 8;
    s.physicalUsedBytes = -4;
    EXPECT_EQ(s.physicalUsedPercent(), 0);
    s.physicalUsedBytes = 2;
    EXPECT_EQ(s.physicalUsedPercent(), 25);
    // Swap counts with the larger of its two figures, so 2'500 used outweighs 1'000 allocated.
    EXPECT_EQ(s.totalVirtualAllocatedBytes(), 2'500);
    EXPECT_EQ(s.virtualUsedPercent(), 100);

    // With several fields at the maximum, any plain addition of two of them would overflow.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    s.diskPoolVirtualBytes = max;
    s.ramDiskTotalBytes = max;
    s.diskPoolActualDiskBytes = max;
    EXPECT_EQ(s.totalRodaZAZVirtualCapacityBytes(), max);
    EXPECT_EQ(s.totalEffectiveMemoryCapacityBytes(), max);
    EXPECT_EQ(s.totalEffectiveUsedBytes(), max);
    EXPECT_LE(s.virtualUsedPercent(), 100);
}
