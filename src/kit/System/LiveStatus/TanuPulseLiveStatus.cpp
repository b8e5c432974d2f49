/*
 * Converts the system monitor snapshot to and from JSON and picks one temperature to stand for the
 * machine. Readings that may be missing are optionals, kept apart from the required ones
 * throughout: toJson adds them after the fixed keys, and decode reads them with the optional
 * accessors.
 */
#include "kit/System/LiveStatus/TanuPulseLiveStatus.h"

namespace tanu::kit {

using platform::Json;

using platform::setOptional;
using telemetry::integer;

// The test is for presence, not value, so a processor reading of 0 still wins over the others. The
// result is empty only when all three are missing.
std::optional<double> TanuPulseLiveStatus::headlineTempCelsius() const
{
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
    // These are added one at a time so that a missing reading is left out instead of being written
    // as a made-up 0.
    setOptional(json, "cpuTempCelsius", cpuTempCelsius);
    setOptional(json, "gpuTempCelsius", gpuTempCelsius);
    setOptional(json, "socTempCelsius", socTempCelsius);
    setOptional(json, "fanMaxRPM", fanMaxRPM);
    setOptional(json, "systemWatts", systemWatts);
    setOptional(json, "nvmeHealthPercent", nvmeHealthPercent);
    return json;
}

TanuPulseLiveStatus TanuPulseLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

// The optional or required accessor chosen for each key has to agree with toJson; requiring
// fanMaxRPM, for instance, would reject snapshots written without a fan reading.
TanuPulseLiveStatus TanuPulseLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    TanuPulseLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = o.integer32("senderPID");
    s.cpuTotalPercent = o.real("cpuTotalPercent");
    s.gpuTotalPercent = o.real("gpuTotalPercent");
    s.memoryUsedPercent = o.real("memoryUsedPercent");
    s.swapUsedBytes = o.integer("swapUsedBytes");
    s.cpuTempCelsius = o.optionalReal("cpuTempCelsius");
    s.gpuTempCelsius = o.optionalReal("gpuTempCelsius");
    s.socTempCelsius = o.optionalReal("socTempCelsius");
    s.fanMaxRPM = o.optionalInteger("fanMaxRPM");
    s.systemWatts = o.optionalReal("systemWatts");
    s.healthScore = o.integer("healthScore");
    s.thermalState = o.string("thermalState");
    s.nvmeHealthPercent = o.optionalInteger("nvmeHealthPercent");
    return s;
}

} // namespace tanu::kit
