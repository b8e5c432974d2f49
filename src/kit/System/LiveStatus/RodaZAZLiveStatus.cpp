/*
 * Writes the memory snapshot as one flat JSON object, reads it back, and derives a few disk
 * figures from its members. Reading goes from fromJson through telemetry::decode to decode, which
 * fills a default snapshot key by key. The key strings appear once in toJson and once in decode,
 * so a renamed or added member needs both changed together. No value is bounded or checked against
 * another on either path.
 */
#include "kit/System/LiveStatus/RodaZAZLiveStatus.h"

namespace tanu::kit {

using platform::Json;

bool RodaZAZLiveStatus::hasVirtualDiskExpansion() const
{
    // The counts decide, not the byte figures. RAM disks count here but are left out of both
    // totals below, so with one RAM disk and no pool or sparse disk this is true while a total can
    // be 0.
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

std::int64_t RodaZAZLiveStatus::totalVirtualPoolCapacityBytes() const
{
    // A plain signed addition that overflows is undefined behaviour, and the operands can come
    // straight from a file, hence the saturating sum.
    return telemetry::saturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

std::int64_t RodaZAZLiveStatus::totalVirtualDiskActualBytes() const
{
    // Pairs with the capacity above: the same two kinds of disk, but the bytes they actually take
    // up. Keep both sums over the same kinds, or comparing them loses its meaning.
    return telemetry::saturatingAdd(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

Json RodaZAZLiveStatus::toJson() const
{
    // The cast picks one exact integer type for Json, since std::int64_t is long on some platforms
    // and long long on others.
    auto integer = [](std::int64_t value) { return Json(static_cast<long long>(value)); };
    Json json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"physicalTotalBytes", integer(physicalTotalBytes)},
        {"physicalUsedBytes", integer(physicalUsedBytes)},
        {"compressedBytes", integer(compressedBytes)},
        {"usedPercent", usedPercent},
        {"swapTotalBytes", integer(swapTotalBytes)},
        {"swapUsedBytes", integer(swapUsedBytes)},
        {"swapFileCount", integer(swapFileCount)},
        {"swapEncrypted", swapEncrypted},
        {"pressureLevel", pressureLevel},
        {"healthScore", integer(healthScore)},
        {"activeDiskPoolCount", integer(activeDiskPoolCount)},
        {"diskPoolVirtualBytes", integer(diskPoolVirtualBytes)},
        {"diskPoolActualDiskBytes", integer(diskPoolActualDiskBytes)},
        {"diskPoolNames", telemetry::textsJson(diskPoolNames)},
        {"mountedSparseDiskCount", integer(mountedSparseDiskCount)},
        {"sparseDiskVirtualBytes", integer(sparseDiskVirtualBytes)},
        {"sparseDiskActualBytes", integer(sparseDiskActualBytes)},
        {"sparseDiskNames", telemetry::textsJson(sparseDiskNames)},
        {"mountedRAMDiskCount", integer(mountedRAMDiskCount)},
        {"ramDiskTotalBytes", integer(ramDiskTotalBytes)},
        {"ramDiskNames", telemetry::textsJson(ramDiskNames)},
        {"frozenAppCount", integer(frozenAppCount)},
        {"frozenPIDs", telemetry::int32sJson(frozenPIDs)},
        {"reclaimedFromFrozenBytes", integer(reclaimedFromFrozenBytes)},
    });
    // Added after the literal because the key must be missing, not hold an empty record, when no
    // offload is reported.
    if (offloadProgress) {
        json.set("offloadProgress", offloadProgress->toJson());
    }
    return json;
}

RodaZAZLiveStatus RodaZAZLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

RodaZAZLiveStatus RodaZAZLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    // Filled locally and returned only at the end, so an exception from one of the reads leaves
    // the caller with no half-filled snapshot.
    RodaZAZLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = o.integer32("senderPID");
    s.physicalTotalBytes = o.integer("physicalTotalBytes");
    s.physicalUsedBytes = o.integer("physicalUsedBytes");
    s.compressedBytes = o.integer("compressedBytes");
    s.usedPercent = o.real("usedPercent");
    s.swapTotalBytes = o.integer("swapTotalBytes");
    s.swapUsedBytes = o.integer("swapUsedBytes");
    s.swapFileCount = o.integer("swapFileCount");
    s.swapEncrypted = o.boolean("swapEncrypted");
    s.pressureLevel = o.string("pressureLevel");
    s.healthScore = o.integer("healthScore");
    s.activeDiskPoolCount = o.integer("activeDiskPoolCount");
    s.diskPoolVirtualBytes = o.integer("diskPoolVirtualBytes");
    s.diskPoolActualDiskBytes = o.integer("diskPoolActualDiskBytes");
    s.diskPoolNames = o.strings("diskPoolNames");
    s.mountedSparseDiskCount = o.integer("mountedSparseDiskCount");
    s.sparseDiskVirtualBytes = o.integer("sparseDiskVirtualBytes");
    s.sparseDiskActualBytes = o.integer("sparseDiskActualBytes");
    s.sparseDiskNames = o.strings("sparseDiskNames");
    s.mountedRAMDiskCount = o.integer("mountedRAMDiskCount");
    s.ramDiskTotalBytes = o.integer("ramDiskTotalBytes");
    s.ramDiskNames = o.strings("ramDiskNames");
    s.frozenAppCount = o.integer("frozenAppCount");
    s.frozenPIDs = o.integers32("frozenPIDs");
    s.reclaimedFromFrozenBytes = o.integer("reclaimedFromFrozenBytes");
    // The one optional key. A record that is present goes through the progress type's own decode,
    // which reads each of its members as required.
    s.offloadProgress = o.optionalRecord("offloadProgress", RodaZAZOffloadLiveProgress::decode);
    return s;
}

} // namespace tanu::kit
