#pragma once

#include "kit/System/LiveStatus/RodaZAZOffloadLiveProgress.h"
#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// The memory application's snapshot of physical memory, swap, its disk
// pools, sparse disk images and RAM disks, and frozen applications, as it
// publishes it in "rodazaz-live.json". Every value is kept as given.
struct RodaZAZLiveStatus {
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    double usedPercent = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel;
    std::int64_t healthScore = 0;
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
    std::optional<RodaZAZOffloadLiveProgress> offloadProgress;

    friend bool operator==(const RodaZAZLiveStatus&, const RodaZAZLiveStatus&) = default;

    bool hasVirtualDiskExpansion() const;
    // Pools and sparse images (not RAM disks); sums stop at the 64-bit limits.
    std::int64_t totalVirtualPoolCapacityBytes() const;
    std::int64_t totalVirtualDiskActualBytes() const;

    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }

    // offloadProgress only when present. Throws platform::JsonError for a
    // value JSON cannot hold (usedPercent not a number).
    platform::Json toJson() const;
    // Every member required except offloadProgress (missing or null: none).
    // Throws TanuTelemetryDecodeError.
    static RodaZAZLiveStatus fromJson(const platform::Json& json);
    static RodaZAZLiveStatus decode(const platform::JsonObjectDecoder& object);
};

} // namespace tanu::kit
