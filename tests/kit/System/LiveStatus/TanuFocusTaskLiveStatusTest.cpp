/*
 * Pins how the focus and task status records are read from JSON: absent members take defaults and
 * numbers out of range move to the nearest bound, while a wrong type, a missing timestamp or an
 * incomplete frame throws. Both tests start from a minimal header and add members to it. Records
 * are also written out and read back to show that nothing is lost.
 */
#include "kit/System/LiveStatus/TanuFocusLiveStatus.h"
#include "kit/System/LiveStatus/TanuTaskLiveStatus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::platform::Rect;

namespace {
// The same instant as in the headers below, so records built in code can equal decoded ones.
const TanuDate when = *telemetry::decodeDate("2026-03-01T08:15:00Z");
}

TEST(TanuFocusLiveStatusTest, LenientDecodingWithDefaultsAndBounds)
{
    const auto header = Json::parse(R"({"timestamp":"2026-03-01T08:15:00Z","senderPID":7})");
    const auto bare = TanuFocusLiveStatus::fromJson(header);
    EXPECT_EQ(bare, TanuFocusLiveStatus(when, 7));
    EXPECT_EQ(bare.sessionModeRaw, "pomodoro25");
    EXPECT_EQ(bare.totalSeconds, 1500);
    EXPECT_EQ(bare.progress(), 0);

    Json json = header;
    json.set("remainingSeconds", -20);
    json.set("totalSeconds", 0);
    json.set("focusScorePercent", 140);
    json.set("activeTaskID", nullptr);
    json.set("todayProductiveSeconds", -3.5);
    const auto bounded = TanuFocusLiveStatus::fromJson(json);
    EXPECT_EQ(bounded.remainingSeconds, 0);
    // With the total raised to 1 and nothing remaining, progress is 1 - 0/1, the 1 expected below.
    EXPECT_EQ(bounded.totalSeconds, 1);
    EXPECT_EQ(bounded.focusScorePercent, 100);
    EXPECT_FALSE(bounded.activeTaskID);
    EXPECT_EQ(bounded.todayProductiveSeconds, 0);
    EXPECT_EQ(bounded.progress(), 1);

    TanuFocusLiveStatus running(when, 7);
    running.remainingSeconds = 375;
    // Assigning a field skips the bounds, so bounded() is called by hand. A NaN left in place
    // would also break the round trip below, as NaN never equals itself.
    running.todayProductiveSeconds = std::nan("");
    running.bounded();
    EXPECT_EQ(running.todayProductiveSeconds, 0);
    // 1 - 375/1500, with the default total.
    EXPECT_EQ(running.progress(), 0.75);
    EXPECT_EQ(TanuFocusLiveStatus::fromJson(Json::parse(running.toJson().dump())), running);

    Json wrongType = header;
    wrongType.set("isRunning", "yes");
    EXPECT_THROW(TanuFocusLiveStatus::fromJson(wrongType), TanuTelemetryDecodeError);
    EXPECT_THROW(TanuFocusLiveStatus::fromJson(Json::parse(R"({"senderPID":7})")), TanuTelemetryDecodeError);
}

TEST(TanuTaskLiveStatusTest, FramesDefaultsAndBounds)
{
    const auto header = Json::parse(R"({"timestamp":"2026-03-01T08:15:00Z","senderPID":7})");
    const auto bare = TanuTaskLiveStatus::fromJson(header);
    EXPECT_EQ(bare.dailyCapacityMinutes, 360);
    EXPECT_EQ(bare.nextBestTaskMinutes, 25);
    EXPECT_FALSE(bare.miniPanelFrame);

    Json json = header;
    json.set("dailyCapacityMinutes", 10);
    json.set("nextBestTaskMinutes", 1);
    json.set("overdueCount", -2);
    json.set("miniPanelFrame", Json::parse(R"({"x":10,"y":20,"width":-30,"height":40})"));
    const auto task = TanuTaskLiveStatus::fromJson(json);
    EXPECT_EQ(task.dailyCapacityMinutes, 30);
    EXPECT_EQ(task.nextBestTaskMinutes, 5);
    EXPECT_EQ(task.overdueCount, 0);
    EXPECT_EQ(task.miniPanelFrame->width, -30) << "a decoded frame keeps its values";

    // Unlike decoding, this constructor turns negative and NaN sizes into 0.
    EXPECT_EQ(TanuScreenRect(1, 2, -3, std::nan("")), TanuScreenRect(1, 2, 0, 0));
    EXPECT_EQ(TanuScreenRect(Rect{5, 6, 7, 8}).rect(), (Rect{5, 6, 7, 8}));

    TanuTaskLiveStatus full(when, 7);
    full.studioWindowFrame = TanuScreenRect(0, 0, 800, 600);
    full.nextBestTaskTitle = "Write the report";
    EXPECT_EQ(TanuTaskLiveStatus::fromJson(Json::parse(full.toJson().dump())), full);

    // The height is missing; the negative width already in json was accepted above, so it is not
    // what throws.
    json.set("studioWindowFrame", Json::parse(R"({"x":0,"y":0,"width":5})"));
    EXPECT_THROW(TanuTaskLiveStatus::fromJson(json), TanuTelemetryDecodeError);
}
