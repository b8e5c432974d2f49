/*
 * Converts a snapshot of memory, swap, virtual disk and frozen process figures to and from JSON,
 * and derives a few totals from it. toJson and fromJson mirror each other key by key, so a field
 * added to one has to be added to the other under the same spelling. An offload in progress
 * travels as a nested object that RodaZAZOffloadLiveProgress encodes and decodes itself.
 */
#include "kit/System/RodaZAZLiveStatus.h"

namespace tanu::kit {

using platform::Json;

// Decided by the three counts alone; the byte sizes are not consulted, so one mounted disk of size
// 0 still gives true.
bool RodaZAZLiveStatus::hasVirtualDiskExpansion() const
{
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

// Adds disk pools and sparse disks. RAM disks are left out, although a mounted one makes
// hasVirtualDiskExpansion true.
std::int64_t RodaZAZLiveStatus::totalVirtualPoolCapacityBytes() const
{
    return telemetry::saturatingAdd(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

// Covers the same two kinds of disk as the virtual total, so the two figures can be compared.
std::int64_t RodaZAZLiveStatus::totalVirtualDiskActualBytes() const
{
    return telemetry::saturatingAdd(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

Json RodaZAZLiveStatus::toJson() const
{
    // std::int64_t is long on some platforms and long long on others; the cast gives Json the same
    // argument type on each.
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
    // Without an offload the key is left out altogether instead of being written as null.
    if (offloadProgress) {
        json.set("offloadProgress", offloadProgress->toJson());
    }
    return json;
}

// Starts from a default-constructed status and fills it field by field, each with the reader for
// the type that toJson wrote.
RodaZAZLiveStatus RodaZAZLiveStatus::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    RodaZAZLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = t::int32(o, "senderPID");
    s.physicalTotalBytes = t::int64(o, "physicalTotalBytes");
    s.physicalUsedBytes = t::int64(o, "physicalUsedBytes");
    s.compressedBytes = t::int64(o, "compressedBytes");
    s.usedPercent = t::number(o, "usedPercent");
    s.swapTotalBytes = t::int64(o, "swapTotalBytes");
    s.swapUsedBytes = t::int64(o, "swapUsedBytes");
    s.swapFileCount = t::int64(o, "swapFileCount");
    s.swapEncrypted = t::boolean(o, "swapEncrypted");
    s.pressureLevel = t::text(o, "pressureLevel");
    s.healthScore = t::int64(o, "healthScore");
    s.activeDiskPoolCount = t::int64(o, "activeDiskPoolCount");
    s.diskPoolVirtualBytes = t::int64(o, "diskPoolVirtualBytes");
    s.diskPoolActualDiskBytes = t::int64(o, "diskPoolActualDiskBytes");
    s.diskPoolNames = t::texts(o, "diskPoolNames");
    s.mountedSparseDiskCount = t::int64(o, "mountedSparseDiskCount");
    s.sparseDiskVirtualBytes = t::int64(o, "sparseDiskVirtualBytes");
    s.sparseDiskActualBytes = t::int64(o, "sparseDiskActualBytes");
    s.sparseDiskNames = t::texts(o, "sparseDiskNames");
    s.mountedRAMDiskCount = t::int64(o, "mountedRAMDiskCount");
    s.ramDiskTotalBytes = t::int64(o, "ramDiskTotalBytes");
    s.ramDiskNames = t::texts(o, "ramDiskNames");
    s.frozenAppCount = t::int64(o, "frozenAppCount");
    s.frozenPIDs = t::int32s(o, "frozenPIDs");
    s.reclaimedFromFrozenBytes = t::int64(o, "reclaimedFromFrozenBytes");
    // When optionalMember finds nothing, offloadProgress stays unset, which matches the key that
    // toJson leaves out.
    if (const Json* progress = t::optionalMember(o, "offloadProgress")) {
        s.offloadProgress = RodaZAZOffloadLiveProgress::fromJson(*progress);
    }
    return s;
}

} // namespace tanu::kit
