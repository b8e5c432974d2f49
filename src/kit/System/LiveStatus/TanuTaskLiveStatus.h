#pragma once

#include "kit/System/LiveStatus/TanuScreenRect.h"
#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tanu::kit {

// The task planner's snapshot ("tanutask-live.json"), with the frames of its
// mini panel and main window for docking the focus timer. Decoded leniently
// like the focus status: only the header is required; bounds apply when
// constructed (through bounded()) and when decoded.
struct TanuTaskLiveStatus {
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    std::int64_t dailyCapacityMinutes = 360;
    std::optional<std::string> nextBestTaskID;
    std::optional<std::string> nextBestTaskTitle;
    std::int64_t nextBestTaskMinutes = 25;
    std::optional<TanuScreenRect> miniPanelFrame;
    std::optional<TanuScreenRect> studioWindowFrame;
    bool isFocusDockedInside = false;

    TanuTaskLiveStatus(TanuDate timestamp, std::int32_t senderPID) : timestamp(timestamp), senderPID(senderPID) {}
    friend bool operator==(const TanuTaskLiveStatus&, const TanuTaskLiveStatus&) = default;

    // Counts ≥ 0, capacity ≥ 30 minutes, next task ≥ 5 minutes.
    TanuTaskLiveStatus& bounded();
    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    platform::Json toJson() const;
    static TanuTaskLiveStatus fromJson(const platform::Json& json);
    static TanuTaskLiveStatus decode(const platform::JsonObjectDecoder& object);
};

} // namespace tanu::kit
