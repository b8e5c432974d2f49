/*
 * Builds a program's live tile, names its tones and converts it to and from JSON. The public
 * constructor limits the progress and picks a fallback symbol, while decode fills a privately
 * constructed tile with the stored values and rejects unknown programs and tones. One name table
 * serves both directions of the tone conversion.
 */
#include "kit/System/LiveStatus/TanuLiveActivityTile.h"

#include "kit/Utilities/TanuRawValue.h"

#include <array>
#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {

// The order must match the enumerators of Tone, because the position is the link between them. A
// new tone needs its name here at the same position and a larger array size.
constexpr std::array<std::string_view, 5> toneNames{"neutral", "active", "success", "warning", "danger"};

} // namespace

std::string_view TanuLiveActivityTile::rawValue(Tone tone)
{
    // Tone::warning is 3 and gives "warning". There is no range check, so a Tone cast from some
    // other number would read outside the table.
    return toneNames[static_cast<std::size_t>(tone)];
}

std::optional<TanuLiveActivityTile::Tone> TanuLiveActivityTile::toneFromRawValue(std::string_view raw)
{
    return caseWithRawValueIn<Tone>(toneNames, raw);
}

// The fallback symbol is taken from the app parameter. Only a missing symbolName triggers it; an
// empty string is a given name.
TanuLiveActivityTile::TanuLiveActivityTile(TanuSuiteApp app, TanuDate timestamp, std::int32_t senderPID,
                                           std::string titleEN, std::string titleTR, std::string primaryMetric,
                                           std::optional<std::string> secondaryMetric, std::optional<double> progress,
                                           std::optional<std::string> symbolName, Tone tone, std::int64_t priority)
    : app_(app), timestamp_(timestamp), senderPID_(senderPID), titleEN_(std::move(titleEN)),
      titleTR_(std::move(titleTR)), primaryMetric_(std::move(primaryMetric)),
      secondaryMetric_(std::move(secondaryMetric)),
      symbolName_(symbolName ? std::move(*symbolName) : std::string(app.symbolName())), tone_(tone), priority_(priority)
{
    // An absent progress stays absent and does not become 0. NaN is caught before std::clamp,
    // which would return it unchanged.
    if (progress) {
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
    // The two optional members are handed to setOptional, since a literal entry would need a
    // value.
    platform::setOptional(json, "secondaryMetric", secondaryMetric_);
    platform::setOptional(json, "progress", progress_);
    json.set("symbolName", symbolName_);
    json.set("tone", std::string(rawValue(tone_)));
    json.set("priority", telemetry::integer(priority_));
    return json;
}

TanuLiveActivityTile TanuLiveActivityTile::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

TanuLiveActivityTile TanuLiveActivityTile::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    // Starts with tanuKill as a placeholder program, because the member can't be left empty. It is
    // replaced below or the function throws, so it never reaches the caller.
    TanuLiveActivityTile tile;
    const auto app = TanuSuiteApp::fromRawValue(o.string("app"));
    if (!app) {
        throw platform::JsonObjectDecoder::invalidValue(o.pathOf("app"), "not a program of the suite");
    }
    tile.app_ = *app;
    tile.timestamp_ = t::date(o, "timestamp");
    tile.senderPID_ = o.integer32("senderPID");
    tile.titleEN_ = o.string("titleEN");
    tile.titleTR_ = o.string("titleTR");
    tile.primaryMetric_ = o.string("primaryMetric");
    tile.secondaryMetric_ = o.optionalString("secondaryMetric");
    tile.progress_ = o.optionalReal("progress");
    // Required here, unlike in the constructor: toJson always writes the symbol already chosen, so
    // decoding has no fallback to the program's own.
    tile.symbolName_ = o.string("symbolName");
    const auto tone = toneFromRawValue(o.string("tone"));
    // An unknown name is an error and is not mapped to neutral, so a tone added by a newer writer
    // makes an older reader reject the whole tile.
    if (!tone) {
        throw platform::JsonObjectDecoder::invalidValue(o.pathOf("tone"), "not a tone");
    }
    tile.tone_ = *tone;
    tile.priority_ = o.integer("priority");
    return tile;
}

} // namespace tanu::kit
