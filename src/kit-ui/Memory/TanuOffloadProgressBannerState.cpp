/*
 * Derives what the banner shows from two stored values, a progress record and a language tag. The
 * setters store and emit without comparing, and the single `changed()` serves all properties,
 * whose getters then compute afresh from the record. A map from QML first passes
 * `TanuMemoryValues::progressFromMap()`; one that does not decode leaves the banner as it was. A
 * completed summary takes precedence over the running step in the accent and the badge.
 */
#include "kit-ui/Memory/TanuOffloadProgressBannerState.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit-ui/Memory/TanuMemoryValues.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tanu::kit::ui {
namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The same empty record that `progressFromMap()` uses as its base. Keep the two alike, or a banner
// that was never set and one given an empty map would differ.
TanuOffloadProgressBannerState::TanuOffloadProgressBannerState(QObject* parent)
    : QObject(parent), progress_({}, false, false, 0, 1, 0, "", "", "", "", 0, 0, {}, "")
{
}

void TanuOffloadProgressBannerState::setProgress(const RodaZAZOffloadLiveProgress& progress)
{
    progress_ = progress;
    emit changed();
}

QVariantMap TanuOffloadProgressBannerState::progressMap() const
{
    return TanuMemoryValues::toMap(progress_);
}

void TanuOffloadProgressBannerState::setProgressMap(const QVariantMap& map)
{
    if (auto progress = TanuMemoryValues::progressFromMap(map))
        setProgress(*progress);
    else
        qWarning("TanuOffloadProgressBanner: a progress value of the wrong type is ignored");
}

void TanuOffloadProgressBannerState::setLanguage(const QString& language)
{
    language_ = language;
    emit changed();
}

TanuLanguage TanuOffloadProgressBannerState::lang() const
{
    return TanuLanguageState::languageOf(language_);
}

double TanuOffloadProgressBannerState::clampedFraction(double fraction)
{
    // NaN is tested first because `std::clamp` would return it unchanged, as all comparisons with
    // it are false. Infinities need no such test and end at 0 or 1.
    return std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
}

std::int64_t TanuOffloadProgressBannerState::percent(double fraction)
{
    // Clamping comes before `llround`, whose result is unspecified for values out of range: 0.456
    // gives 46 and 1.7 gives 100.
    return std::llround(clampedFraction(fraction) * 100);
}

QColor TanuOffloadProgressBannerState::accent() const
{
    // Completion is tested before the pressure, so a finished offload shows success even if its
    // last recorded pressure was critical. A pressure other than the two named levels gets the
    // violet.
    if (progress_.isCompletedSummary)
        return TanuGlass::toQColor(TanuGlassTokens::success);
    if (progress_.livePressure == "critical")
        return TanuGlass::toQColor(TanuGlassTokens::danger);
    if (progress_.livePressure == "warning")
        return TanuGlass::toQColor(TanuGlassTokens::warning);
    return TanuGlass::toQColor(TanuGlassTokens::accentViolet);
}

QString TanuOffloadProgressBannerState::badgeText() const
{
    if (progress_.isCompletedSummary)
        return q(tanuText("DONE", "TAMAMLANDI", lang()));
    const auto steps = fmt::format("{}/{}", progress_.stepIndex, progress_.totalSteps);
    return q(tanuText("STEP " + steps, "ADIM " + steps, lang()));
}

QString TanuOffloadProgressBannerState::phaseTitle() const
{
    return q(tanuText(progress_.phaseTitleEN, progress_.phaseTitleTR, lang()));
}

QString TanuOffloadProgressBannerState::detail() const
{
    return q(tanuText(progress_.detailEN, progress_.detailTR, lang()));
}

QString TanuOffloadProgressBannerState::bytesText() const
{
    if (progress_.targetBytes <= 0 || !progress_.isRunning)
        return {};
    return q(TanuByteFormatter::format(progress_.allocatedBytes) + " / " +
             TanuByteFormatter::format(progress_.targetBytes));
}

QString TanuOffloadProgressBannerState::percentText() const
{
    return q(fmt::format("{}%", percent(progress_.fractionCompleted)));
}

QString TanuOffloadProgressBannerState::cancelTitle() const
{
    return q(tanuText("Cancel", "İptal", lang()));
}

QVariantList TanuOffloadProgressBannerState::pills() const
{
    // The titles are fixed, so the loop below is bound to the size of this table and not to the
    // record's `totalSteps`, which only the badge shows.
    static constexpr std::pair<const char*, const char*> titles[] = {
        {"1. Measure RAM", "1. Bellek Ölçümü"},
        {"2. Freeze Idle Apps", "2. Pasifleri Dondur"},
        {"3. Swap Wave", "3. Swap Dalgası"},
        {"4. Release & Verify", "4. İade & Sonuç"},
    };
    QVariantList out;
    for (int i = 1; i <= 4; ++i) {
        // Steps count from 1, the table from 0. While step 3 runs, pills 1 and 2 are done, 3 is
        // current and 4 is neither; if the offload is not running, pill 3 is plain as well. A
        // completed summary marks all four done whatever the step.
        const bool done = progress_.isCompletedSummary || i < progress_.stepIndex;
        const bool current = progress_.isRunning && i == progress_.stepIndex;
        // Tint and symbol test `done` first, the opacity tests `current` first. The order matters
        // only for a record both completed and running, whose current pill looks done but keeps
        // the stronger opacity of 0.22.
        const QColor tint = done      ? TanuGlass::toQColor(TanuGlassTokens::success)
                            : current ? accent()
                                      : TanuGlass::toQColor(TanuGlassTokens::textMuted);
        out << QVariantMap{
            {"title", q(tanuText(titles[i - 1].first, titles[i - 1].second, lang()))},
            {"tint", tint},
            {"opacity", current ? 0.22
                        : done  ? 0.14
                                : 0.06},
            {"symbol", done      ? "checkmark.circle.fill"
                       : current ? "bolt.circle.fill"
                                 : "circle"},
            {"emphasized", done || current},
            {"done", done},
            {"current", current},
        };
    }
    return out;
}

} // namespace tanu::kit::ui
