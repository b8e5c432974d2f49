/*
 * Builds, counts and converts the mixer snapshot, whose rows are TanuMixerAudioAppItem values.
 * Both counts are worked out from channels on each call, so they cannot drift from the rows.
 * Writing and reading hand each row to the item's own toJson and decode.
 */
#include "kit/System/LiveStatus/TanuMixerLiveStatus.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;

// The NaN test comes first because std::clamp does not replace NaN; a masterVolume of 1.3 becomes
// 1.
TanuMixerLiveStatus::TanuMixerLiveStatus(TanuDate timestamp, std::int32_t senderPID, double masterVolume,
                                         std::string outputDeviceName, std::vector<TanuMixerAudioAppItem> channels)
    : timestamp(timestamp), senderPID(senderPID),
      masterVolume(std::isnan(masterVolume) ? 0.0 : std::clamp(masterVolume, 0.0, 1.0)),
      outputDeviceName(std::move(outputDeviceName)), channels(std::move(channels))
{
}

// A row that plays while muted counts only in mutedCount: with two playing rows, one of them
// muted, both methods return 1.
std::int64_t TanuMixerLiveStatus::activePlayingCount() const
{
    return std::count_if(channels.begin(), channels.end(),
                         [](const TanuMixerAudioAppItem& row) { return row.isPlayingAudio && !row.isMuted; });
}

std::int64_t TanuMixerLiveStatus::mutedCount() const
{
    return std::count_if(channels.begin(), channels.end(),
                         [](const TanuMixerAudioAppItem& row) { return row.isMuted; });
}

Json TanuMixerLiveStatus::toJson() const
{
    Json::Array rows;
    for (const auto& row : channels) {
        rows.push_back(row.toJson());
    }
    return Json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"masterVolume", masterVolume},
        {"outputDeviceName", outputDeviceName},
        {"channels", Json(std::move(rows))},
    });
}

TanuMixerLiveStatus TanuMixerLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

TanuMixerLiveStatus TanuMixerLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    TanuMixerLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = o.integer32("senderPID");
    s.masterVolume = o.real("masterVolume");
    s.outputDeviceName = o.string("outputDeviceName");
    // Neither the rows nor masterVolume pass through the limiting constructors here.
    s.channels = o.records("channels", TanuMixerAudioAppItem::decode);
    return s;
}

} // namespace tanu::kit
