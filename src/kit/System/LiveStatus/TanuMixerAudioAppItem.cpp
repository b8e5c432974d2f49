/*
 * Holds one mixer row and converts it to and from JSON. The public constructor limits the numbers,
 * while decode fills a blank item directly and so bypasses those limits.
 */
#include "kit/System/LiveStatus/TanuMixerAudioAppItem.h"

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;

TanuMixerAudioAppItem::TanuMixerAudioAppItem(std::string id, std::string bundleID, std::string appName,
                                             bool isPlayingAudio, bool isMuted, double volume, float rmsLevel)
    : id(std::move(id)), bundleID(std::move(bundleID)), appName(std::move(appName)), isPlayingAudio(isPlayingAudio),
      isMuted(isMuted), volume(std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 2.0)),
      rmsLevel(std::isnan(rmsLevel) || rmsLevel < 0 ? 0.0f : rmsLevel)
{
}

Json TanuMixerAudioAppItem::toJson() const
{
    // Widening rmsLevel from float to double is exact, so no precision is lost at this step.
    return Json(Json::Object{
        {"id", id},
        {"bundleID", bundleID},
        {"appName", appName},
        {"isPlayingAudio", isPlayingAudio},
        {"isMuted", isMuted},
        {"volume", volume},
        {"rmsLevel", static_cast<double>(rmsLevel)},
    });
}

TanuMixerAudioAppItem TanuMixerAudioAppItem::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

// Also serves as the row decoder for TanuMixerLiveStatus, so the keys here must stay in step with
// toJson.
TanuMixerAudioAppItem TanuMixerAudioAppItem::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    TanuMixerAudioAppItem item;
    item.id = o.string("id");
    item.bundleID = o.string("bundleID");
    item.appName = o.string("appName");
    item.isPlayingAudio = o.boolean("isPlayingAudio");
    item.isMuted = o.boolean("isMuted");
    item.volume = o.real("volume");
    item.rmsLevel = t::float32(o, "rmsLevel");
    return item;
}

} // namespace tanu::kit
