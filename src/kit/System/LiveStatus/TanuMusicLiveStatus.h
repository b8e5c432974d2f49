/*
 * Declares the music snapshot: a plain value with public fields, a limiting constructor and JSON
 * conversion.
 */
#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <string>

namespace tanu::kit {

// The music player's snapshot ("tanumusic-live.json").
struct TanuMusicLiveStatus {
    // Together with senderPID this is what isFresh passes on to the shared freshness check.
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::string qualityBadge;
    bool isPlaying = false;
    // The limits hold at construction only; these fields are public, and later writes or decoding
    // can store other values.
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    double volume = 1;

    // elapsed and duration raised to 0, volume limited to 0…1 (not a number: 0).
    TanuMusicLiveStatus(TanuDate timestamp, std::int32_t senderPID, std::string title, std::string artist,
                        std::string album, std::string qualityBadge, bool isPlaying, double elapsedSeconds,
                        double durationSeconds, double volume);

    // Compares every field, the timestamp included, so two snapshots of the same track taken at
    // different times are unequal.
    friend bool operator==(const TanuMusicLiveStatus&, const TanuMusicLiveStatus&) = default;

    // elapsed / duration in 0…1; 0 without a positive duration.
    double progress() const;
    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    platform::Json toJson() const;
    static TanuMusicLiveStatus fromJson(const platform::Json& json);
    static TanuMusicLiveStatus decode(const platform::JsonObjectDecoder& object);

  private:
    // Private so that other code has to go through the limiting constructor; decode uses it for a
    // blank object to fill.
    TanuMusicLiveStatus() = default;
};

} // namespace tanu::kit
