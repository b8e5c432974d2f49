#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"
#include "kit/System/Suite/TanuSuiteApp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// One program's small live tile ("LiveTiles/<program>.json"): a title in
// English and Turkish, a main figure, an optional second figure and progress,
// a symbol and a tone. Immutable; its identity is the program's raw value, so
// a program has at most one tile.
class TanuLiveActivityTile {
  public:
    enum class Tone { neutral, active, success, warning, danger };
    static std::string_view rawValue(Tone tone);
    // Exactly one of the five raw values (case-sensitive), else none.
    static std::optional<Tone> toneFromRawValue(std::string_view raw);

    // progress is limited to 0…1 (not a number: 0); no symbol name takes the
    // program's own symbol, a given one (even empty) is kept as it is.
    TanuLiveActivityTile(TanuSuiteApp app, TanuDate timestamp, std::int32_t senderPID, std::string titleEN,
                         std::string titleTR, std::string primaryMetric, std::optional<std::string> secondaryMetric,
                         std::optional<double> progress, std::optional<std::string> symbolName, Tone tone,
                         std::int64_t priority);

    TanuSuiteApp app() const { return app_; }
    TanuDate timestamp() const { return timestamp_; }
    std::int32_t senderPID() const { return senderPID_; }
    const std::string& titleEN() const { return titleEN_; }
    const std::string& titleTR() const { return titleTR_; }
    const std::string& primaryMetric() const { return primaryMetric_; }
    const std::optional<std::string>& secondaryMetric() const { return secondaryMetric_; }
    const std::optional<double>& progress() const { return progress_; }
    const std::string& symbolName() const { return symbolName_; }
    Tone tone() const { return tone_; }
    std::int64_t priority() const { return priority_; }
    std::string_view id() const { return app_.rawValue(); }

    friend bool operator==(const TanuLiveActivityTile&, const TanuLiveActivityTile&) = default;

    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp_, senderPID_, now, maxAgeSeconds);
    }
    // Decoding keeps every value as stored (a progress of 1.4 stays 1.4);
    // it throws TanuTelemetryDecodeError for a missing key, a program outside
    // the registry, an unknown tone or a wrong type.
    platform::Json toJson() const;
    static TanuLiveActivityTile fromJson(const platform::Json& json);
    static TanuLiveActivityTile decode(const platform::JsonObjectDecoder& object);

  private:
    TanuLiveActivityTile() : app_(TanuSuiteApp::tanuKill) {}

    TanuSuiteApp app_;
    TanuDate timestamp_;
    std::int32_t senderPID_ = 0;
    std::string titleEN_;
    std::string titleTR_;
    std::string primaryMetric_;
    std::optional<std::string> secondaryMetric_;
    std::optional<double> progress_;
    std::string symbolName_;
    Tone tone_ = Tone::neutral;
    std::int64_t priority_ = 0;
};

} // namespace tanu::kit
