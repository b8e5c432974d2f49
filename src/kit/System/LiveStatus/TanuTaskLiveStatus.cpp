#include "kit/System/LiveStatus/TanuTaskLiveStatus.h"

#include <algorithm>

namespace tanu::kit {

using platform::Json;
using platform::setOptional;
using telemetry::integer;

TanuTaskLiveStatus& TanuTaskLiveStatus::bounded()
{
    for (auto* count : {&openTodayCount, &completedTodayCount, &overdueCount, &inProgressCount, &plannedMinutesToday}) {
        *count = std::max<std::int64_t>(*count, 0);
    }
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
    setOptional(json, "nextBestTaskID", nextBestTaskID);
    setOptional(json, "nextBestTaskTitle", nextBestTaskTitle);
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
    return telemetry::decode(json, decode);
}

TanuTaskLiveStatus TanuTaskLiveStatus::decode(const platform::JsonObjectDecoder& o)
{
    namespace t = telemetry;
    TanuTaskLiveStatus s(t::date(o, "timestamp"), o.integer32("senderPID"));
    auto whole = [&](const char* key, std::int64_t& target) { target = o.optionalInteger(key).value_or(target); };
    whole("openTodayCount", s.openTodayCount);
    whole("completedTodayCount", s.completedTodayCount);
    whole("overdueCount", s.overdueCount);
    whole("inProgressCount", s.inProgressCount);
    whole("plannedMinutesToday", s.plannedMinutesToday);
    whole("dailyCapacityMinutes", s.dailyCapacityMinutes);
    s.nextBestTaskID = o.optionalString("nextBestTaskID");
    s.nextBestTaskTitle = o.optionalString("nextBestTaskTitle");
    whole("nextBestTaskMinutes", s.nextBestTaskMinutes);
    s.miniPanelFrame = o.optionalRecord("miniPanelFrame", TanuScreenRect::decode);
    s.studioWindowFrame = o.optionalRecord("studioWindowFrame", TanuScreenRect::decode);
    if (o.optional("isFocusDockedInside")) {
        s.isFocusDockedInside = o.boolean("isFocusDockedInside");
    }
    s.bounded();
    return s;
}

} // namespace tanu::kit
