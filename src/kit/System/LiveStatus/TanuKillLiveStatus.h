/*
 * Declares a plain value type whose members can be set freely; nothing checks them against each
 * other.
 */
#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// The process manager's snapshot ("tanukill-live.json"). Values are kept as given.
struct TanuKillLiveStatus {
    // Together with senderPID this is what isFresh judges; the figures play no part.
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    // Independent of unresponsiveCount: the two may disagree.
    std::vector<std::string> unresponsiveAppNames;
    std::int64_t memoryLeakCount = 0;
    std::vector<std::int32_t> autoFrozenPIDs;
    std::optional<std::string> activeFocusProfileName;
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    // Compares the timestamp too, so snapshots with equal figures taken at different times are
    // unequal.
    friend bool operator==(const TanuKillLiveStatus&, const TanuKillLiveStatus&) = default;

    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    platform::Json toJson() const;
    static TanuKillLiveStatus fromJson(const platform::Json& json);
    static TanuKillLiveStatus decode(const platform::JsonObjectDecoder& object);
};

} // namespace tanu::kit
