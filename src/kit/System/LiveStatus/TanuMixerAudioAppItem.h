#pragma once

#include "platform/json/Json.h"

#include <string>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// One program whose sound the mixer controls; identified by `id`.
struct TanuMixerAudioAppItem {
    std::string id;
    std::string bundleID;
    std::string appName;
    bool isPlayingAudio = false;
    bool isMuted = false;
    double volume = 1;
    float rmsLevel = 0;

    // volume limited to 0…2, rmsLevel raised to 0 (not a number: 0).
    TanuMixerAudioAppItem(std::string id, std::string bundleID, std::string appName, bool isPlayingAudio, bool isMuted,
                          double volume, float rmsLevel);

    friend bool operator==(const TanuMixerAudioAppItem&, const TanuMixerAudioAppItem&) = default;

    platform::Json toJson() const;
    // Every member required; values kept as stored. Throws TanuTelemetryDecodeError.
    static TanuMixerAudioAppItem fromJson(const platform::Json& json);
    static TanuMixerAudioAppItem decode(const platform::JsonObjectDecoder& object);

  private:
    TanuMixerAudioAppItem() = default;
};

} // namespace tanu::kit
