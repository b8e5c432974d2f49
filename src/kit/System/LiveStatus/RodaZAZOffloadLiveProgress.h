#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tanu::kit {

// The progress of the memory application's four-step offload, as it writes
// it into its live status while the offload runs or right after it ended.
struct RodaZAZOffloadLiveProgress {
    TanuDate timestamp;
    bool isRunning = false;
    bool isCompletedSummary = false;
    std::int64_t stepIndex = 0;
    std::int64_t totalSteps = 1;
    double fractionCompleted = 0;
    std::string phaseTitleEN;
    std::string phaseTitleTR;
    std::string detailEN;
    std::string detailTR;
    std::int64_t allocatedBytes = 0;
    std::int64_t targetBytes = 0;
    std::vector<std::string> frozenAppNames;
    std::string livePressure;

    // Every value as given, except totalSteps (at least 1) and
    // fractionCompleted (clamped to 0…1; not a number gives 0).
    RodaZAZOffloadLiveProgress(TanuDate timestamp, bool isRunning, bool isCompletedSummary, std::int64_t stepIndex,
                               std::int64_t totalSteps, double fractionCompleted, std::string phaseTitleEN,
                               std::string phaseTitleTR, std::string detailEN, std::string detailTR,
                               std::int64_t allocatedBytes, std::int64_t targetBytes,
                               std::vector<std::string> frozenAppNames, std::string livePressure);

    friend bool operator==(const RodaZAZOffloadLiveProgress&, const RodaZAZOffloadLiveProgress&) = default;

    platform::Json toJson() const;
    // Every member required; the file's values are kept as they are (no bounds).
    // Throws TanuTelemetryDecodeError.
    static RodaZAZOffloadLiveProgress fromJson(const platform::Json& json);
    static RodaZAZOffloadLiveProgress decode(const platform::JsonObjectDecoder& object);

  private:
    RodaZAZOffloadLiveProgress() = default;
};

} // namespace tanu::kit
