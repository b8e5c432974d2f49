/*
 * Carries task counts, the next best task and two window frames to and from JSON. Only the
 * timestamp and the sender's process id are required on reading; other absent members keep the
 * values the new record started with. Once the members are read, bounded raises numbers that are
 * too low, in place.
 */
#include "kit/System/TanuTaskLiveStatus.h"

#include <algorithm>

namespace tanu::kit {

using platform::Json;
using telemetry::integer;
using telemetry::setIfPresent;

TanuTaskLiveStatus& TanuTaskLiveStatus::bounded()
{
    // The loop goes over pointers so that it changes the members themselves, not copies.
    for (auto* count : {&openTodayCount, &completedTodayCount, &overdueCount, &inProgressCount, &plannedMinutesToday}) {
        *count = std::max<std::int64_t>(*count, 0);
    }
    // These are lower limits only: a capacity of 10 becomes 30 and 480 stays, and a next task of 2
    // minutes becomes 5.
    dailyCapacityMinutes = std::max<std::int64_t>(dailyCapacityMinutes, 30);
    nextBestTaskMinutes = std::max<std::int64_t>(nextBestTaskMinutes, 5);
    return *this;
}

Json TanuTaskLiveStatus::toJson() const
{
    Json json(Json::Object{
        {"timestamp", telemetry::encodeDate(timestamp)},
        {"senderPID", Json(senderPID)},
        {"openTodayCount", integer(openTodayCount)},
        {"completedTodayCount", integer(completedTodayCount)},
        {"overdueCount", integer(overdueCount)},
        {"inProgressCount", integer(inProgressCount)},
        {"plannedMinutesToday", integer(plannedMinutesToday)},
        {"dailyCapacityMinutes", integer(dailyCapacityMinutes)},
        {"nextBestTaskMinutes", integer(nextBestTaskMinutes)},
        {"isFocusDockedInside", isFocusDockedInside},
    });
    setIfPresent(json, "nextBestTaskID", nextBestTaskID);
    setIfPresent(json, "nextBestTaskTitle", nextBestTaskTitle);
    if (miniPanelFrame) {
        json.set("miniPanelFrame", miniPanelFrame->toJson());
    }
    if (studioWindowFrame) {
        json.set("studioWindowFrame", studioWindowFrame->toJson());
    }
    return json;
}

TanuTaskLiveStatus TanuTaskLiveStatus::fromJson(const Json& json)
{
    namespace t = telemetry;
    const Json& o = t::object(json);
    TanuTaskLiveStatus s(t::date(o, "timestamp"), t::int32(o, "senderPID"));
    // The target's current value is the fallback, so a missing or null key leaves the field as it
    // was. A value of the wrong type still throws.
    auto whole = [&](const char* key, std::int64_t& target) { target = t::optionalInt64(o, key).value_or(target); };
    whole("openTodayCount", s.openTodayCount);
    whole("completedTodayCount", s.completedTodayCount);
    whole("overdueCount", s.overdueCount);
    whole("inProgressCount", s.inProgressCount);
    whole("plannedMinutesToday", s.plannedMinutesToday);
    whole("dailyCapacityMinutes", s.dailyCapacityMinutes);
    s.nextBestTaskID = t::optionalText(o, "nextBestTaskID");
    s.nextBestTaskTitle = t::optionalText(o, "nextBestTaskTitle");
    whole("nextBestTaskMinutes", s.nextBestTaskMinutes);
    // A frame may be absent, but one that is present needs all four numbers; a bad frame rejects
    // the whole record.
    if (const Json* frame = t::optionalMember(o, "miniPanelFrame")) {
        s.miniPanelFrame = TanuScreenRect::fromJson(*frame);
    }
    if (const Json* frame = t::optionalMember(o, "studioWindowFrame")) {
        s.studioWindowFrame = TanuScreenRect::fromJson(*frame);
    }
    // Presence is checked first because boolean throws on a missing key.
    if (t::optionalMember(o, "isFocusDockedInside")) {
        s.isFocusDockedInside = t::boolean(o, "isFocusDockedInside");
    }
    // Has to follow the reads above, since it corrects what they stored: an overdueCount of -3
    // ends as 0.
    s.bounded();
    return s;
}

} // namespace tanu::kit
