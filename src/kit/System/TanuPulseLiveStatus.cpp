/*
 * Carries a snapshot of machine readings to and from flat JSON and picks one temperature as the
 * headline. Load, memory, swap, health score and thermal state are required. The temperatures, fan
 * speed, power and drive health are optional, so a missing reading stays distinct from zero.
 * Reading mirrors writing key by key, so a new member has to be added to both.
 */
#include "kit/System/TanuPulseLiveStatus.h"

namespace tanu::kit {

using platform::Json;

using telemetry::integer;
using telemetry::setIfPresent;

std::optional<double> TanuPulseLiveStatus::headlineTempCelsius() const
{
    // The test is for presence, not size: a CPU reading of 0.0 still wins. With no CPU value, 48
    // for the SoC and 61 for the GPU, the result is 48. If all three are absent, the result is
    // empty.
    if (cpuTempCelsius) {
        return cpuTempCelsius;
    }
    if (socTempCelsius) {
        return socTempCelsius;
    }
    return gpuTempCelsius;
}

Json TanuPulseLiveStatus::toJson() const
{
    Json json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"cpuTotalPercent", cpuTotalPercent},
        {"gpuTotalPercent", gpuTotalPercent},
        {"memoryUsedPercent", memoryUsedPercent},
        {"swapUsedBytes", integer(swapUsedBytes)},
        {"healthScore", integer(healthScore)},
        {"thermalState", thermalState},
    });
    setIfPresent(json, "cpuTempCelsius", cpuTempCelsius);
    setIfPresent(json, "gpuTempCelsius", gpuTempCelsius);
    setIfPresent(json, "socTempCelsius", socTempCelsius);
    setIfPresent(json, "fanMaxRPM", fanMaxRPM);
    setIfPresent(json, "systemWatts", systemWatts);
    setIfPresent(json, "nvmeHealthPercent", nvmeHealthPercent);
    return json;
}

TanuPulseLiveStatus TanuPulseLiveStatus::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    TanuPulseLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = t::int32(o, "senderPID");
    s.cpuTotalPercent = t::number(o, "cpuTotalPercent");
    s.gpuTotalPercent = t::number(o, "gpuTotalPercent");
    s.memoryUsedPercent = t::number(o, "memoryUsedPercent");
    s.swapUsedBytes = t::int64(o, "swapUsedBytes");
    s.cpuTempCelsius = t::optionalNumber(o, "cpuTempCelsius");
    s.gpuTempCelsius = t::optionalNumber(o, "gpuTempCelsius");
    s.socTempCelsius = t::optionalNumber(o, "socTempCelsius");
    // Fan speed and drive health must be whole numbers, while temperatures and watts may have
    // fractions.
    s.fanMaxRPM = t::optionalInt64(o, "fanMaxRPM");
    s.systemWatts = t::optionalNumber(o, "systemWatts");
    s.healthScore = t::int64(o, "healthScore");
    s.thermalState = t::text(o, "thermalState");
    s.nvmeHealthPercent = t::optionalInt64(o, "nvmeHealthPercent");
    return s;
}

} // namespace tanu::kit
