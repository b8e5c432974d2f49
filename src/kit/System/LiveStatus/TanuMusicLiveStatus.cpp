/*
 * Builds the music snapshot, derives its progress and converts it to and from JSON. Values given
 * to the public constructor are limited, but decode assigns fields directly, so progress must cope
 * with numbers outside those limits.
 */
#include "kit/System/LiveStatus/TanuMusicLiveStatus.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {
// NaN needs its own test, since value < 0 is false for it.
double raisedToZero(double value)
{
    return std::isnan(value) || value < 0 ? 0.0 : value;
}
} // namespace

TanuMusicLiveStatus::TanuMusicLiveStatus(TanuDate timestamp, std::int32_t senderPID, std::string title,
                                         std::string artist, std::string album, std::string qualityBadge,
                                         bool isPlaying, double elapsedSeconds, double durationSeconds, double volume)
    : timestamp(timestamp), senderPID(senderPID), title(std::move(title)), artist(std::move(artist)),
      album(std::move(album)), qualityBadge(std::move(qualityBadge)), isPlaying(isPlaying),
      elapsedSeconds(raisedToZero(elapsedSeconds)), durationSeconds(raisedToZero(durationSeconds)),
      volume(std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0))
{
}

double TanuMusicLiveStatus::progress() const
{
    // Written as a negated comparison so that a NaN duration also returns 0, along with zero and
    // negative ones.
    if (!(durationSeconds > 0)) {
        return 0;
    }
    const double value = elapsedSeconds / durationSeconds;
    // Reached by a decoded negative elapsed time, or by infinity divided by infinity, which is
    // NaN.
    if (std::isnan(value) || value < 0) {
        return 0;
    }
    // 90 of 240 seconds gives 0.375; an elapsed time of 250 is past the end and gives 1.
    return std::min(value, 1.0);
}

Json TanuMusicLiveStatus::toJson() const
{
    return Json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"title", title},
        {"artist", artist},
        {"album", album},
        {"qualityBadge", qualityBadge},
        {"isPlaying", isPlaying},
        {"elapsedSeconds", elapsedSeconds},
        {"durationSeconds", durationSeconds},
        {"volume", volume},
    });
}

TanuMusicLiveStatus TanuMusicLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

// The keys must match those written by toJson, with the timestamp going through the shared
// telemetry date coding in both directions.
TanuMusicLiveStatus TanuMusicLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    TanuMusicLiveStatus s;
    s.timestamp = t::date(o, "timestamp");
    s.senderPID = o.integer32("senderPID");
    s.title = o.string("title");
    s.artist = o.string("artist");
    s.album = o.string("album");
    s.qualityBadge = o.string("qualityBadge");
    s.isPlaying = o.boolean("isPlaying");
    s.elapsedSeconds = o.real("elapsedSeconds");
    s.durationSeconds = o.real("durationSeconds");
    s.volume = o.real("volume");
    return s;
}

} // namespace tanu::kit
