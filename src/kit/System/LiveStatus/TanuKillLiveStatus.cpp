/*
 * Converts the process manager's snapshot to and from a flat JSON object. Reading runs from
 * fromJson through telemetry::decode into decode, where every key but the focus profile name is
 * required. The key names in toJson and decode have to stay identical.
 */
#include "kit/System/LiveStatus/TanuKillLiveStatus.h"

namespace tanu::kit {

using platform::Json;
using platform::setOptional;
using telemetry::integer;

Json TanuKillLiveStatus::toJson() const
{
    Json json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"totalProcessCount", integer(totalProcessCount)},
        {"unresponsiveCount", integer(unresponsiveCount)},
        {"problematicCount", integer(problematicCount)},
        {"unresponsiveAppNames", telemetry::textsJson(unresponsiveAppNames)},
        {"memoryLeakCount", integer(memoryLeakCount)},
        {"autoFrozenPIDs", telemetry::int32sJson(autoFrozenPIDs)},
        {"reclaimedFocusBytes", integer(reclaimedFocusBytes)},
        {"listeningPortCount", integer(listeningPortCount)},
    });
    // Kept out of the literal above because there may be no profile name to write.
    setOptional(json, "activeFocusProfileName", activeFocusProfileName);
    return json;
}

TanuKillLiveStatus TanuKillLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

TanuKillLiveStatus TanuKillLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    // Returned only once all reads have succeeded, so a missing required key never yields a
    // snapshot with default zeros in its place.
    TanuKillLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = o.integer32("senderPID");
    s.totalProcessCount = o.integer("totalProcessCount");
    s.unresponsiveCount = o.integer("unresponsiveCount");
    s.problematicCount = o.integer("problematicCount");
    s.unresponsiveAppNames = o.strings("unresponsiveAppNames");
    s.memoryLeakCount = o.integer("memoryLeakCount");
    s.autoFrozenPIDs = o.integers32("autoFrozenPIDs");
    // The only read that accepts a missing key; the member then stays without a value.
    s.activeFocusProfileName = o.optionalString("activeFocusProfileName");
    s.reclaimedFocusBytes = o.integer("reclaimedFocusBytes");
    s.listeningPortCount = o.integer("listeningPortCount");
    return s;
}

} // namespace tanu::kit
