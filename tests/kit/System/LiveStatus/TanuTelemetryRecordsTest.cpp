/*
 * Checks telemetry records that are exchanged as JSON, along with the helpers for dates, freshness
 * and saturating sums. Small builders supply valid records; a test then changes one thing and
 * expects either an equal record back or a TanuTelemetryDecodeError. Constructing and decoding
 * follow different rules: the offload progress is bounded when it is constructed, but keeps the
 * stored numbers when it is read. Optional members are left out when empty, while required ones
 * must be present even if they are empty lists.
 */
#include "kit/System/LiveStatus/RodaZAZLiveStatus.h"
#include "kit/System/LiveStatus/TanuKillLiveStatus.h"
#include "kit/System/LiveStatus/TanuPulseLiveStatus.h"
#include "kit/System/LiveStatus/TanuTelemetryCoding.h"

#include "kit/System/SuiteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace tanu::kit;
using tanu::platform::Json;
using namespace std::chrono_literals;

namespace {

// Meant only for text known to be valid, since a failed decode would leave an empty optional to be
// dereferenced.
TanuDate at(const char* text)
{
    return *telemetry::decodeDate(text);
}

// The defaults lie within the constructor's bounds, so a record built without arguments holds
// exactly what was passed.
RodaZAZOffloadLiveProgress progress(std::int64_t totalSteps = 4, double fraction = 0.5)
{
    return RodaZAZOffloadLiveProgress(at("2026-03-01T08:15:00Z"), true, false, 2, totalSteps, fraction, "Freezing",
                                      "Donduruluyor", "3 apps", "3 uygulama", 1'000, 4'000, {"Mail", "Maps"},
                                      "warning");
}

// Leaves offloadProgress and the disk counts at their defaults, which the tests on the absent key
// and on disk expansion rely on.
RodaZAZLiveStatus status()
{
    RodaZAZLiveStatus s;
    s.timestamp = at("2026-03-01T08:15:00Z");
    s.senderPID = static_cast<std::int32_t>(getpid());
    s.physicalTotalBytes = 16'000'000'000;
    s.physicalUsedBytes = 9'000'000'000;
    s.usedPercent = 56.25;
    s.swapTotalBytes = 2'000'000'000;
    s.pressureLevel = "normal";
    s.diskPoolNames = {"pool-a"};
    s.frozenPIDs = {12, 13};
    return s;
}

} // namespace

TEST(TanuTelemetryCodingTest, DatesAreInternetDateTimesWithWholeSeconds)
{
    // The fraction is cut off, not rounded: 999 ms past the second still gives :00.
    EXPECT_EQ(telemetry::encodeDate(at("2026-03-01T08:15:00Z") + 999ms), "2026-03-01T08:15:00Z");
    // An offset is converted to UTC, so 11:15 at +03:00 is the same moment as 08:15Z.
    EXPECT_EQ(telemetry::decodeDate("2026-03-01T11:15:00+03:00"), at("2026-03-01T08:15:00Z"));
    // Refused in turn: a fraction, a space instead of the T, a day that February does not have, a
    // missing zone, empty text and a plain word.
    for (const char* bad : {"2026-03-01T08:15:00.5Z", "2026-03-01 08:15:00Z", "2026-02-30T08:15:00Z",
                            "2026-03-01T08:15:00", "", "yesterday"}) {
        EXPECT_FALSE(telemetry::decodeDate(bad).has_value()) << bad;
    }
}

TEST(TanuTelemetryCodingTest, FreshnessNeedsTheWindowAPositivePidAndALivingWriter)
{
    const auto now = at("2026-03-01T08:15:00Z");
    const auto me = static_cast<std::int32_t>(getpid());
    struct Case {
        const char* name;
        TanuDate timestamp;
        std::int32_t pid;
        double window;
        bool fresh;
    };
    // The 18 s window reaches both ways, so a clock slightly ahead does no harm. The rows below
    // the age cases use the current time, which leaves the window or the pid to decide. Process 1
    // is alive but normally belongs to another user, and that must count as living.
    const std::vector<Case> cases = {
        {"17 s old", now - 17s, me, 18, true},
        {"19 s old", now - 19s, me, 18, false},
        {"10 s ahead", now + 10s, me, 18, true},
        {"window not a number", now, me, std::nan(""), false},
        {"pid 0", now, 0, 18, false},
        {"negative pid", now, -4, 18, false},
        {"writer gone", now, static_cast<std::int32_t>(tanu::test::exitedProcessId()), 18, false},
        {"process of another user or init", now, 1, 18, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(telemetry::isFresh(c.timestamp, c.pid, now, c.window), c.fresh) << c.name;
    }
    // Plain signed addition would overflow here, which is undefined behaviour in C++, so the sum
    // has to stop at the limit in either direction.
    EXPECT_EQ(telemetry::saturatingAdd(std::numeric_limits<std::int64_t>::max(), 5),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(telemetry::saturatingAdd(std::numeric_limits<std::int64_t>::min(), -5),
              std::numeric_limits<std::int64_t>::min());
}

TEST(RodaZAZLiveStatusTest, ConstructorBoundsTheProgressAndDecodingKeepsTheFile)
{
    struct Case {
        std::int64_t steps;
        double fraction;
        std::int64_t heldSteps;
        double heldFraction;
    };
    // Steps are raised to at least 1, so 0 and -3 both become 1. The fraction is clamped to 0..1
    // and NaN becomes 0; the last row is in range and passes unchanged.
    for (const auto& c :
         std::vector<Case>{{0, 1.5, 1, 1}, {-3, -0.2, 1, 0}, {4, std::nan(""), 4, 0}, {4, 0.25, 4, 0.25}}) {
        const auto p = progress(c.steps, c.fraction);
        EXPECT_EQ(p.totalSteps, c.heldSteps);
        EXPECT_EQ(p.fractionCompleted, c.heldFraction);
    }
    // These values would be bounded by the constructor, but fromJson has to hand them back as
    // stored.
    Json json = progress().toJson();
    json.set("totalSteps", 0);
    json.set("fractionCompleted", 7.5);
    const auto read = RodaZAZOffloadLiveProgress::fromJson(json);
    EXPECT_EQ(read.totalSteps, 0);
    EXPECT_EQ(read.fractionCompleted, 7.5);
}

TEST(RodaZAZLiveStatusTest, JsonFormRoundTripsAndRefusesWhatBreaksTheRules)
{
    auto withProgress = status();
    withProgress.offloadProgress = progress();
    // Going through dump and parse tests the written text as well, not just the Json object in
    // memory.
    for (const auto& s : {status(), withProgress}) {
        EXPECT_EQ(RodaZAZLiveStatus::fromJson(Json::parse(s.toJson().dump())), s);
    }
    EXPECT_FALSE(status().toJson().contains("offloadProgress"));
    EXPECT_EQ(withProgress.toJson().find("timestamp")->asString(), "2026-03-01T08:15:00Z");

    // Null and a missing key mean the same when read, although toJson writes only the second form.
    Json nullProgress = status().toJson();
    nullProgress.set("offloadProgress", nullptr);
    EXPECT_FALSE(RodaZAZLiveStatus::fromJson(nullProgress).offloadProgress.has_value());

    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
    };
    // Each edit is applied to a valid status and must be refused on its own. 12.0 is refused
    // although its value is whole, because it is written as a fraction. 4'294'967'296 is 2 to the
    // power of 32 and would turn into 0 if it were cut to 32 bits.
    const std::vector<Case> refused = {
        {"missing key", [](Json& j) { j.erase("healthScore"); }},
        {"text for a number", [](Json& j) { j.set("swapUsedBytes", "12"); }},
        {"fraction for a whole number", [](Json& j) { j.set("swapUsedBytes", 1.5); }},
        {"whole number written with a fraction", [](Json& j) { j.set("swapUsedBytes", 12.0); }},
        {"pid beyond 32 bits", [](Json& j) { j.set("senderPID", 4'294'967'296LL); }},
        {"frozen pid beyond 32 bits",
         [](Json& j) {
             // The first pid is valid, so the check has to reach each element of the list.
             j.set("frozenPIDs", Json(Json::Array{Json(1), Json(3'000'000'000LL)}));
         }},
        {"date with fractions", [](Json& j) { j.set("timestamp", "2026-03-01T08:15:00.250Z"); }},
        {"progress without livePressure",
         [](Json& j) {
             // The progress as a whole is optional, but once present it must be complete.
             Json p = progress().toJson();
             p.erase("livePressure");
             j.set("offloadProgress", p);
         }},
        {"not an object", [](Json& j) { j = Json(Json::Array{}); }},
    };
    for (const auto& c : refused) {
        Json json = status().toJson();
        c.edit(json);
        EXPECT_THROW(RodaZAZLiveStatus::fromJson(json), TanuTelemetryDecodeError) << c.name;
    }
    // The fault names the member, inside a nested record too.
    Json withoutPressure = status().toJson();
    Json partial = progress().toJson();
    partial.erase("livePressure");
    withoutPressure.set("offloadProgress", partial);
    try {
        RodaZAZLiveStatus::fromJson(withoutPressure);
        // Without this line the test would pass silently if nothing were thrown.
        FAIL();
    } catch (const TanuTelemetryDecodeError& error) {
        EXPECT_STREQ(error.what(), "missing key at offloadProgress.livePressure");
    }
    // JSON has no notation for NaN, so such a status cannot be written out.
    auto notANumber = status();
    notANumber.usedPercent = std::nan("");
    EXPECT_THROW(notANumber.toJson().dump(), tanu::platform::JsonError);
}

TEST(RodaZAZLiveStatusTest, DerivedValues)
{
    auto s = status();
    // The pool name and the swap set by status() are not enough to count as expansion.
    EXPECT_FALSE(s.hasVirtualDiskExpansion());
    s.mountedRAMDiskCount = 1;
    s.ramDiskTotalBytes = 4'000;
    EXPECT_TRUE(s.hasVirtualDiskExpansion());
    // The mounted RAM disk switched the flag on, but its 4'000 bytes belong to neither of these
    // totals.
    EXPECT_EQ(s.totalVirtualPoolCapacityBytes(), 0);
    EXPECT_EQ(s.totalVirtualDiskActualBytes(), 0);
    s.diskPoolVirtualBytes = std::numeric_limits<std::int64_t>::max();
    s.sparseDiskVirtualBytes = 10;
    s.diskPoolActualDiskBytes = 7;
    s.sparseDiskActualBytes = 8;
    // The largest value plus 10 stays at the largest value, while the actual sizes add up normally
    // to 7 + 8 = 15.
    EXPECT_EQ(s.totalVirtualPoolCapacityBytes(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.totalVirtualDiskActualBytes(), 15);
}

TEST(TanuPulseLiveStatusTest, HeadlineTemperatureOptionalKeysAndDecoding)
{
    TanuPulseLiveStatus s;
    // The extra 400 ms are there to be lost in the round trip further down.
    s.timestamp = at("2026-03-01T08:15:00Z") + 400ms;
    s.senderPID = 4;
    s.thermalState = "nominal";
    EXPECT_FALSE(s.headlineTempCelsius());
    s.gpuTempCelsius = 61;
    s.socTempCelsius = 55;
    // The SoC value is chosen although the GPU is hotter, so the headline follows a fixed
    // preference and not the maximum.
    EXPECT_EQ(s.headlineTempCelsius(), 55);
    s.cpuTempCelsius = 70;
    EXPECT_EQ(s.headlineTempCelsius(), 70);

    TanuPulseLiveStatus bare;
    bare.timestamp = at("2026-03-01T08:15:00Z");
    bare.thermalState = "fair";
    EXPECT_EQ(bare.toJson().size(), 8u) << "only the eight required keys";
    EXPECT_EQ(TanuPulseLiveStatus::fromJson(Json::parse(bare.toJson().dump())), bare);
    auto decoded = TanuPulseLiveStatus::fromJson(Json::parse(s.toJson().dump()));
    EXPECT_NE(decoded, s) << "the date keeps no fraction";
    decoded.timestamp = s.timestamp;
    EXPECT_EQ(decoded, s);

    Json extra = bare.toJson();
    extra.set("newerKey", 1);
    // An unknown key and a null optional are both ignored, but an optional that is present with
    // the wrong kind of number still fails, as 1.5 shows below.
    extra.set("fanMaxRPM", nullptr);
    EXPECT_EQ(TanuPulseLiveStatus::fromJson(extra), bare);
    extra.set("fanMaxRPM", 1.5);
    EXPECT_THROW(TanuPulseLiveStatus::fromJson(extra), TanuTelemetryDecodeError);
}

TEST(TanuKillLiveStatusTest, ListsAreRequiredTheProfileIsOptional)
{
    TanuKillLiveStatus s;
    s.timestamp = at("2026-03-01T08:15:00Z");
    s.senderPID = 9;
    s.problematicCount = 2;
    s.autoFrozenPIDs = {101};
    Json json = s.toJson();
    EXPECT_FALSE(json.contains("activeFocusProfileName"));
    json.set("activeFocusProfileName", nullptr);
    EXPECT_EQ(TanuKillLiveStatus::fromJson(json), s);
    // An empty list is a valid value, while erasing the key below is an error.
    json.set("unresponsiveAppNames", Json(Json::Array{}));
    EXPECT_EQ(TanuKillLiveStatus::fromJson(json), s);
    json.erase("unresponsiveAppNames");
    EXPECT_THROW(TanuKillLiveStatus::fromJson(json), TanuTelemetryDecodeError);
    s.activeFocusProfileName = "Deep work";
    EXPECT_EQ(TanuKillLiveStatus::fromJson(s.toJson()), s);
}
