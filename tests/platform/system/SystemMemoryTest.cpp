#include "platform/system/SystemMemory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(SystemMemoryTest, MatchesTheKernelsFigure)
{
    // /proc/meminfo gives MemTotal in KiB, a little below the physical pages.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    meminfo >> key >> kib;
    ASSERT_EQ(key, "MemTotal:");
    auto bytes = tanu::platform::physicalMemoryBytes();
    EXPECT_GE(bytes, kib * 1024);
    EXPECT_LT(bytes, kib * 1024 * 2);
}
