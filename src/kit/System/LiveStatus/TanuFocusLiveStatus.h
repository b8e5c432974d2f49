#pragma once

#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tanu::kit {

// The focus timer's snapshot ("tanufocus-live.json"). Only the header is
// required when decoding; every other member has a default, and the bounds
// apply both when constructed and when decoded.
struct TanuFocusLiveStatus {
    TanuDate timestamp;
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    std::string sessionModeRaw = "pomodoro25";
    std::int64_t remainingSeconds = 1500;
    std::int64_t totalSeconds = 1500;
    std::string currentIntention;
    std::optional<std::string> activeTaskID;
    std::optional<std::string> activeTaskTitle;
    std::optional<std::string> activeProjectName;
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    double todayProductiveSeconds = 0;
    bool isDockedInsideTanuTask = false;

    TanuFocusLiveStatus(TanuDate timestamp, std::int32_t senderPID) : timestamp(timestamp), senderPID(senderPID) {}
    friend bool operator==(const TanuFocusLiveStatus&, const TanuFocusLiveStatus&) = default;

    // Brings every bounded member into range (remaining ≥ 0, total ≥ 1, counts ≥ 0,
    // score 0…100, productive seconds ≥ 0, not a number: 0).
    TanuFocusLiveStatus& bounded();
    // 1 − remaining / max(total, 1), in 0…1.
    double progress() const;
    bool isFresh(TanuDate now, double maxAgeSeconds) const
    {
        return telemetry::isFresh(timestamp, senderPID, now, maxAgeSeconds);
    }
    platform::Json toJson() const;
    static TanuFocusLiveStatus fromJson(const platform::Json& json);
    static TanuFocusLiveStatus decode(const platform::JsonObjectDecoder& object);
};

} // namespace tanu::kit
