/*
 * Writes a status record as a flat JSON object and reads it back under the same keys. Both
 * directions lean on the telemetry helpers, so a missing or mistyped required member ends the
 * decoding with an exception and no partly filled record is returned. Only the focus profile name
 * may be absent.
 */
#include "kit/System/TanuKillLiveStatus.h"

namespace tanu::kit {

using platform::Json;
using telemetry::integer;
using telemetry::setIfPresent;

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
    // Without a value the key is left out, and optionalText in fromJson turns the missing key back
    // into an empty optional.
    setIfPresent(json, "activeFocusProfileName", activeFocusProfileName);
    return json;
}

TanuKillLiveStatus TanuKillLiveStatus::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    TanuKillLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    // The process id must fit 32 bits, while the counts and byte totals are read as 64-bit
    // numbers.
    s.senderPID = t::int32(o, "senderPID");
    s.totalProcessCount = t::int64(o, "totalProcessCount");
    s.unresponsiveCount = t::int64(o, "unresponsiveCount");
    s.problematicCount = t::int64(o, "problematicCount");
    s.unresponsiveAppNames = t::texts(o, "unresponsiveAppNames");
    s.memoryLeakCount = t::int64(o, "memoryLeakCount");
    s.autoFrozenPIDs = t::int32s(o, "autoFrozenPIDs");
    s.activeFocusProfileName = t::optionalText(o, "activeFocusProfileName");
    s.reclaimedFocusBytes = t::int64(o, "reclaimedFocusBytes");
    s.listeningPortCount = t::int64(o, "listeningPortCount");
    return s;
}

} // namespace tanu::kit
