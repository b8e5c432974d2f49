#pragma once

#include "kit/System/LiveStatus/TanuMixerAudioAppItem.h"
#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tanu::kit {

// The audio mixer's snapshot ("tanumixer-live.json").
struct TanuMixerLiveStatus {
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    double masterVolume = 1;
    std::string outputDeviceName;
    std::vector<TanuMixerAudioAppItem> channels;

    // masterVolume limited to 0…1 (not a number: 0).
    TanuMixerLiveStatus(TanuDate timestamp, std::int32_t senderPID, double masterVolume, std::string outputDeviceName,
                        std::vector<TanuMixerAudioAppItem> channels);

    friend bool operator==(const TanuMixerLiveStatus&, const TanuMixerLiveStatus&) = default;

    // Rows playing and not muted.
    std::int64_t activePlayingCount() const;
    std::int64_t mutedCount() const;
    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    platform::Json toJson() const;
    // One bad row makes the whole status undecodable. Throws TanuTelemetryDecodeError.
    static TanuMixerLiveStatus fromJson(const platform::Json& json);
    static TanuMixerLiveStatus decode(const platform::JsonObjectDecoder& object);

  private:
    TanuMixerLiveStatus() = default;
};

} // namespace tanu::kit
