/*
 * Checks two media status records: a mixer with its list of audio rows, and a music player.
 * Constructors bring numbers into range, and the figures derived from them, such as counts and
 * progress, are compared with values worked out by hand. Valid records travel through JSON text
 * and must come back equal, while copies with a missing key or an unfit number must throw.
 */
#include "kit/System/LiveStatus/TanuMixerLiveStatus.h"
#include "kit/System/LiveStatus/TanuMusicLiveStatus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanu::kit;
using tanu::platform::Json;

namespace {

const TanuDate when = *telemetry::decodeDate("2026-03-01T08:15:00Z");

TanuMixerAudioAppItem row(bool playing, bool muted, double volume = 1)
{
    return TanuMixerAudioAppItem("r", "org.example.player", "Player", playing, muted, volume, 0.25f);
}

} // namespace

TEST(TanuMixerLiveStatusTest, BoundsCountsAndJson)
{
    // A row's volume may go up to 2, whereas the master volume below stops at 1.
    EXPECT_EQ(row(true, false, 2.5).volume, 2);
    EXPECT_EQ(row(true, false, -0.3).volume, 0);
    EXPECT_EQ(TanuMixerAudioAppItem("r", "b", "a", false, false, 1, -1.0f).rmsLevel, 0);
    const TanuMixerLiveStatus mixer(when, 5, 1.2, "Speakers",
                                    {row(true, false), row(true, true), row(false, true), row(false, false)});
    EXPECT_EQ(mixer.masterVolume, 1);
    // Active means playing and not muted, which fits the first row only. The muted count ignores
    // playing, so rows two and three both count.
    EXPECT_EQ(mixer.activePlayingCount(), 1);
    EXPECT_EQ(mixer.mutedCount(), 2);
    EXPECT_EQ(TanuMixerLiveStatus::fromJson(Json::parse(mixer.toJson().dump())), mixer);

    Json json = mixer.toJson();
    // Index 4 reaches the channels by their position, so these edits depend on the order in which
    // toJson writes its members.
    json.asObject()[4].second.asArray()[0].set("volume", 3);
    EXPECT_EQ(TanuMixerLiveStatus::fromJson(json).channels[0].volume, 3) << "decoding keeps the file's value";
    json.set("channels", Json(Json::Array{}));
    const auto empty = TanuMixerLiveStatus::fromJson(json);
    EXPECT_EQ(empty.activePlayingCount(), 0);
    EXPECT_EQ(empty.mutedCount(), 0);

    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
    };
    // The broken rows are the second and third, so decoding has to check beyond the first. The
    // value 1e300 is a valid double but too large for a float.
    for (const auto& c : std::vector<Case>{
             {"no channels", [](Json& j) { j.erase("channels"); }},
             {"a row without its name", [](Json& j) { j.asObject()[4].second.asArray()[1].erase("appName"); }},
             {"rms beyond a float", [](Json& j) { j.asObject()[4].second.asArray()[2].set("rmsLevel", 1e300); }},
             {"pid as a fraction", [](Json& j) { j.set("senderPID", 5.5); }},
         }) {
        Json broken = mixer.toJson();
        c.edit(broken);
        EXPECT_THROW(TanuMixerLiveStatus::fromJson(broken), TanuTelemetryDecodeError) << c.name;
    }
}

TEST(TanuMusicLiveStatusTest, ProgressBoundsAndRequiredTexts)
{
    auto music = [](double elapsed, double duration) {
        return TanuMusicLiveStatus(when, 5, "", "Artist", "Album", "Hi-Res", true, elapsed, duration, 1.4);
    };
    // A duration of 0 gives 0 instead of a division by zero, and 90 of 60 seconds is held at 1.
    EXPECT_EQ(music(30, 0).progress(), 0);
    EXPECT_EQ(music(90, 60).progress(), 1);
    EXPECT_EQ(music(15, 60).progress(), 0.25);
    EXPECT_EQ(music(-5, 60).elapsedSeconds, 0);
    EXPECT_EQ(music(std::nan(""), 60).elapsedSeconds, 0);
    EXPECT_EQ(music(1, 1).volume, 1);

    const auto song = music(15, 60);
    EXPECT_EQ(TanuMusicLiveStatus::fromJson(Json::parse(song.toJson().dump())), song) << "an empty title decodes";
    Json json = song.toJson();
    // The negative duration must decode without an error, and progress() then answers 0 rather
    // than 15 / -4.
    json.set("durationSeconds", -4);
    EXPECT_EQ(TanuMusicLiveStatus::fromJson(json).progress(), 0);
    json.erase("title");
    EXPECT_THROW(TanuMusicLiveStatus::fromJson(json), TanuTelemetryDecodeError);
}
