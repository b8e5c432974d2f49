/*
 * Builds a tile from the caller's values and carries it to and from JSON. The constructor settles
 * its input first: a missing symbol comes from the app, and progress is brought into 0 to 1. Tones
 * travel as text through one name table used in both directions. Decoding starts from a default
 * tile and assigns its members directly, without passing through that constructor.
 */
#include "kit/System/TanuLiveActivityTile.h"

#include <array>
#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {

// A name's position is the numeric value of its Tone, since both lookups cast between index and
// enum. Reordering either one alone would change what stored tones mean.
constexpr std::array<std::string_view, 5> toneNames{"neutral", "active", "success", "warning", "danger"};

} // namespace

std::string_view TanuLiveActivityTile::rawValue(Tone tone)
{
    return toneNames[static_cast<std::size_t>(tone)];
}

std::optional<TanuLiveActivityTile::Tone> TanuLiveActivityTile::toneFromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < toneNames.size(); ++i) {
        // The match is exact: "success" sits at index 2 and gives the Tone with value 2, while
        // "Success" gives none.
        if (toneNames[i] == raw) {
            return static_cast<Tone>(i);
        }
    }
    return std::nullopt;
}

TanuLiveActivityTile::TanuLiveActivityTile(TanuSuiteApp app, TanuDate timestamp, std::int32_t senderPID,
                                           std::string titleEN, std::string titleTR, std::string primaryMetric,
                                           std::optional<std::string> secondaryMetric, std::optional<double> progress,
                                           std::optional<std::string> symbolName, Tone tone, std::int64_t priority)
    : app_(app), timestamp_(timestamp), senderPID_(senderPID), titleEN_(std::move(titleEN)),
      titleTR_(std::move(titleTR)), primaryMetric_(std::move(primaryMetric)),
      secondaryMetric_(std::move(secondaryMetric)),
      symbolName_(symbolName ? std::move(*symbolName) : std::string(app.symbolName())), tone_(tone), priority_(priority)
{
    if (progress) {
        // NaN is tested first because clamp compares, and comparisons with NaN are false. So 1.7
        // becomes 1.0, while -0.2 and NaN become 0.0. Absent progress stays absent, which is not
        // the same as 0.
        progress_ = std::isnan(*progress) ? 0.0 : std::clamp(*progress, 0.0, 1.0);
    }
}

Json TanuLiveActivityTile::toJson() const
{
    Json json(Json::Object{
        {"app", app_.toJson()},
        {"timestamp", telemetry::encodeDate(timestamp_)},
        {"senderPID", Json(senderPID_)},
        {"titleEN", titleEN_},
        {"titleTR", titleTR_},
        {"primaryMetric", primaryMetric_},
    });
    telemetry::setIfPresent(json, "secondaryMetric", secondaryMetric_);
    telemetry::setIfPresent(json, "progress", progress_);
    json.set("symbolName", symbolName_);
    json.set("tone", std::string(rawValue(tone_)));
    json.set("priority", telemetry::integer(priority_));
    return json;
}

TanuLiveActivityTile TanuLiveActivityTile::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    TanuLiveActivityTile tile;
    // An unknown app, like an unknown tone below, rejects the whole tile instead of falling back
    // to a default.
    const auto app = TanuSuiteApp::fromRawValue(t::text(o, "app"));
    if (!app) {
        throw TanuTelemetryDecodeError("\"app\": not a program of the suite");
    }
    tile.app_ = *app;
    tile.timestamp_ = t::date(o, "timestamp");
    tile.senderPID_ = t::int32(o, "senderPID");
    tile.titleEN_ = t::text(o, "titleEN");
    tile.titleTR_ = t::text(o, "titleTR");
    tile.primaryMetric_ = t::text(o, "primaryMetric");
    tile.secondaryMetric_ = t::optionalText(o, "secondaryMetric");
    tile.progress_ = t::optionalNumber(o, "progress");
    // Required here although the constructor takes it as optional, because toJson writes the
    // resolved symbol every time.
    tile.symbolName_ = t::text(o, "symbolName");
    const auto tone = toneFromRawValue(t::text(o, "tone"));
    if (!tone) {
        throw TanuTelemetryDecodeError("\"tone\": not a tone");
    }
    tile.tone_ = *tone;
    tile.priority_ = t::int64(o, "priority");
    return tile;
}

} // namespace tanu::kit
