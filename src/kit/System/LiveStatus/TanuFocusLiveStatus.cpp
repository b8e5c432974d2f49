/*
 * Keeps the focus timer's snapshot in range, computes its progress and converts it to and from
 * JSON. Decoding reads the timestamp and process id first, lets the remaining keys override the
 * defaults of the struct, and calls bounded() last. The members are public and can be changed at
 * any time, so code that sets them directly has to call bounded() itself to restore the ranges.
 */
#include "kit/System/LiveStatus/TanuFocusLiveStatus.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit {

using platform::Json;
using platform::setOptional;
using telemetry::integer;

// Each member is limited on its own: a remaining time of 2000 with a total of 1500 passes
// unchanged, and a score of 130 becomes 100. Returns the object itself so that calls can be
// chained.
TanuFocusLiveStatus& TanuFocusLiveStatus::bounded()
{
    remainingSeconds = std::max<std::int64_t>(remainingSeconds, 0);
    totalSeconds = std::max<std::int64_t>(totalSeconds, 1);
    lockedAppsCount = std::max<std::int64_t>(lockedAppsCount, 0);
    blockedDomainsCount = std::max<std::int64_t>(blockedDomainsCount, 0);
    focusScorePercent = std::clamp<std::int64_t>(focusScorePercent, 0, 100);
    completedSessionsToday = std::max<std::int64_t>(completedSessionsToday, 0);
    currentStreakDays = std::max<std::int64_t>(currentStreakDays, 0);
    // NaN needs its own test, because NaN < 0 is false and the value would otherwise be kept.
    todayProductiveSeconds =
        std::isnan(todayProductiveSeconds) || todayProductiveSeconds < 0 ? 0.0 : todayProductiveSeconds;
    return *this;
}

double TanuFocusLiveStatus::progress() const
{
    // With 375 of 1500 seconds left this gives 1 - 0.25 = 0.75. The total is raised to 1 again
    // here because it may have been set to 0 since the last bounded(). With 2000 of 1500 left the
    // value is negative and the clamp below makes it 0.
    const double value =
        1.0 - static_cast<double>(remainingSeconds) / static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Writes the members as they stand, without calling bounded().
Json TanuFocusLiveStatus::toJson() const
{
    Json json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"isRunning", isRunning},
        {"isBreak", isBreak},
        {"sessionModeRaw", sessionModeRaw},
        {"remainingSeconds", integer(remainingSeconds)},
        {"totalSeconds", integer(totalSeconds)},
        {"currentIntention", currentIntention},
        {"isShieldActive", isShieldActive},
        {"lockedAppsCount", integer(lockedAppsCount)},
        {"blockedDomainsCount", integer(blockedDomainsCount)},
        {"isStrictMode", isStrictMode},
        {"isAmbientPlaying", isAmbientPlaying},
        {"focusScorePercent", integer(focusScorePercent)},
        {"completedSessionsToday", integer(completedSessionsToday)},
        {"currentStreakDays", integer(currentStreakDays)},
        {"todayProductiveSeconds", todayProductiveSeconds},
        {"isDockedInsideTanuTask", isDockedInsideTanuTask},
    });
    setOptional(json, "activeTaskID", activeTaskID);
    setOptional(json, "activeTaskTitle", activeTaskTitle);
    setOptional(json, "activeProjectName", activeProjectName);
    return json;
}

TanuFocusLiveStatus TanuFocusLiveStatus::fromJson(const Json& json)
{
    return telemetry::decode(json, decode);
}

TanuFocusLiveStatus TanuFocusLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    // There is no default constructor, so these two required values are read before anything else.
    TanuFocusLiveStatus s(t::date(o, "timestamp"), o.integer32("senderPID"));
    // Leaves the target alone when the key is absent, so the member keeps its default.
    auto flag = [&](const char* key, bool& target) {
        if (o.optional(key)) {
            target = o.boolean(key);
        }
    };
    // The target's current value is the fallback. Keys fall back separately: a file with only
    // totalSeconds 3000 keeps 1500 remaining, which progress() reports as 0.5.
    auto whole = [&](const char* key, std::int64_t& target) { target = o.optionalInteger(key).value_or(target); };
    flag("isRunning", s.isRunning);
    flag("isBreak", s.isBreak);
    s.sessionModeRaw = o.optionalString("sessionModeRaw").value_or(s.sessionModeRaw);
    whole("remainingSeconds", s.remainingSeconds);
    whole("totalSeconds", s.totalSeconds);
    s.currentIntention = o.optionalString("currentIntention").value_or("");
    s.activeTaskID = o.optionalString("activeTaskID");
    s.activeTaskTitle = o.optionalString("activeTaskTitle");
    s.activeProjectName = o.optionalString("activeProjectName");
    flag("isShieldActive", s.isShieldActive);
    whole("lockedAppsCount", s.lockedAppsCount);
    whole("blockedDomainsCount", s.blockedDomainsCount);
    flag("isStrictMode", s.isStrictMode);
    flag("isAmbientPlaying", s.isAmbientPlaying);
    whole("focusScorePercent", s.focusScorePercent);
    whole("completedSessionsToday", s.completedSessionsToday);
    whole("currentStreakDays", s.currentStreakDays);
    s.todayProductiveSeconds = o.optionalReal("todayProductiveSeconds").value_or(0);
    flag("isDockedInsideTanuTask", s.isDockedInsideTanuTask);
    // Must follow the last read, since the values above are stored exactly as found.
    s.bounded();
    return s;
}

} // namespace tanu::kit
