#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tanu::kit {

// The system monitor's snapshot ("tanupulse-live.json"). Values are kept as given.
struct TanuPulseLiveStatus {
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    double cpuTotalPercent = 0;
    double gpuTotalPercent = 0;
    double memoryUsedPercent = 0;
    std::int64_t swapUsedBytes = 0;
    std::optional<double> cpuTempCelsius;
    std::optional<double> gpuTempCelsius;
    std::optional<double> socTempCelsius;
    std::optional<std::int64_t> fanMaxRPM;
    std::optional<double> systemWatts;
    std::int64_t healthScore = 0;
    std::string thermalState;
    std::optional<std::int64_t> nvmeHealthPercent;

    friend bool operator==(const TanuPulseLiveStatus&, const TanuPulseLiveStatus&) = default;

    // Processor, else system-on-chip, else graphics processor temperature.
    std::optional<double> headlineTempCelsius() const;
    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    // Optional fields only when present. Throws platform::JsonError for non-finite numbers.
    platform::Json toJson() const;
    // Throws TanuTelemetryDecodeError.
    static TanuPulseLiveStatus fromJson(const platform::Json& json);
    static TanuPulseLiveStatus decode(const platform::JsonObjectDecoder& object);
};

} // namespace tanu::kit
