/*
 * Checks the live status tile that a suite app publishes for others to read: how its constructor
 * bounds values, how it travels through JSON, and when it counts as fresh. The last test brings
 * tile and bus together over a temporary folder and follows tiles from publishing to ordered
 * reading and clearing. The tests share one fixed time and pass it in as the current time, so ages
 * are exact to the second. Freshness also looks at the writing process, so tiles carry this test's
 * own pid unless a case needs another one.
 */
#include "kit/System/LiveStatus/TanuLiveActivityTile.h"
#include "kit/System/Suite/TanuSuiteTelemetryBus.h"
#include "kit/System/SuiteTestSupport.h"
#include "platform/io/FileIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

using namespace tanu::kit;
using namespace std::chrono_literals;
using tanu::platform::Json;
namespace fs = std::filesystem;

namespace {

// The text has to be one that decodeDate accepts, because the optional is dereferenced unchecked
// while the globals are initialised.
const TanuDate now = *telemetry::decodeDate("2026-03-01T08:15:00Z");
const std::int32_t me = static_cast<std::int32_t>(getpid());

// The pid defaults to the running test, which is alive, so such a tile can only go stale by its
// age. The progress of 0.25 is within range and passes the constructor unchanged.
TanuLiveActivityTile tile(TanuSuiteApp app, TanuDate at, std::int64_t priority, std::int32_t pid = me)
{
    return TanuLiveActivityTile(app, at, pid, "Offloading", "Boşaltılıyor", "2.1 GB", std::nullopt, 0.25, std::nullopt,
                                TanuLiveActivityTile::Tone::active, priority);
}

} // namespace

TEST(TanuLiveActivityTileTest, ConstructorBoundsIdentityAndJson)
{
    // The three missing values are the second metric, the progress and the symbol name. Only the
    // symbol name gets a substitute, taken from the app.
    const TanuLiveActivityTile plain(TanuSuiteApp::rodaZAZ, now, 42, "Pools", "Havuzlar", "3", std::nullopt,
                                     std::nullopt, std::nullopt, TanuLiveActivityTile::Tone::success, -7);
    EXPECT_EQ(plain.symbolName(), TanuSuiteApp(TanuSuiteApp::rodaZAZ).symbolName());
    EXPECT_FALSE(plain.progress());
    EXPECT_EQ(plain.id(), "RodaZAZ");
    // The second metric and the progress are left out of the JSON altogether instead of being
    // written as null.
    EXPECT_EQ(plain.toJson(), Json::parse(R"({"app":"RodaZAZ","timestamp":"2026-03-01T08:15:00Z","senderPID":42,)"
                                          R"("titleEN":"Pools","titleTR":"Havuzlar","primaryMetric":"3",)"
                                          R"("symbolName":"memorychip.fill","tone":"success","priority":-7})"));
    EXPECT_EQ(TanuLiveActivityTile::fromJson(plain.toJson()), plain);

    // The constructor clamps to 0..1 and turns NaN into 0. A NaN that was kept would also break
    // the round trip below, since NaN is not equal to itself. A missing progress stays missing and
    // does not become 0.
    const struct {
        std::optional<double> given;
        std::optional<double> held;
    } progress[] = {{1.4, 1.0}, {-0.2, 0.0}, {std::nan(""), 0.0}, {0.5, 0.5}, {std::nullopt, std::nullopt}};
    for (const auto& c : progress) {
        const TanuLiveActivityTile t(TanuSuiteApp::tanuMusic, now, 1, "", "", "", "second", c.given, "",
                                     TanuLiveActivityTile::Tone::neutral, 0);
        EXPECT_EQ(t.progress(), c.held);
        EXPECT_EQ(t.symbolName(), "") << "a given name is kept, even empty";
        EXPECT_EQ(TanuLiveActivityTile::fromJson(t.toJson()), t);
    }
    // The id depends on the app alone, so a later tile with another priority still has the same
    // identity.
    EXPECT_EQ(tile(TanuSuiteApp::tanuMusic, now, 1).id(), tile(TanuSuiteApp::tanuMusic, now + 9s, 3).id());

    for (const char* tone : {"neutral", "active", "success", "warning", "danger"}) {
        EXPECT_EQ(TanuLiveActivityTile::rawValue(*TanuLiveActivityTile::toneFromRawValue(tone)), tone);
    }
    // Tone names are matched with their exact case.
    EXPECT_FALSE(TanuLiveActivityTile::toneFromRawValue("Success"));
}

TEST(TanuLiveActivityTileTest, DecodingKeepsStoredValuesAndRefusesBrokenFiles)
{
    // The base record already stretches the rules: a null optional, a progress above 1 and an
    // unknown key are all accepted.
    const Json good =
        Json::parse(R"({"app":"TanuMusic","timestamp":"2026-03-01T08:15:00Z","senderPID":5,)"
                    R"("titleEN":"a","titleTR":"b","primaryMetric":"c","secondaryMetric":null,)"
                    R"("progress":1.4,"symbolName":"music.note","tone":"success","priority":2,"extra":1})");
    const auto decoded = TanuLiveActivityTile::fromJson(good);
    EXPECT_EQ(decoded.progress(), 1.4) << "a stored value is not brought into range";
    EXPECT_FALSE(decoded.secondaryMetric());
    EXPECT_EQ(decoded.tone(), TanuLiveActivityTile::Tone::success);
    EXPECT_FALSE(decoded.toJson().find("secondaryMetric")) << "re-encoding leaves the absent key out";

    // A null here means that the key is erased, so symbolName and titleTR test missing keys. The
    // pid 2147483648 is one more than a signed 32-bit integer can hold.
    const std::pair<const char*, Json> broken[] = {
        {"symbolName", Json()},   {"tone", Json("SUCCESS")},
        {"app", Json("TanuPDF")}, {"senderPID", Json(2147483648LL)},
        {"priority", Json("2")},  {"timestamp", Json("2026-03-01 08:15")},
        {"titleTR", Json()},      {"progress", Json("half")},
    };
    for (const auto& [key, value] : broken) {
        // Every round starts from a new copy of the good record, so the throw can only come from
        // the key in that row.
        Json bad = good;
        if (value.isNull() && key != std::string("progress")) {
            bad.erase(key);
        } else {
            bad.set(key, value);
        }
        EXPECT_THROW(TanuLiveActivityTile::fromJson(bad), TanuTelemetryDecodeError) << key;
    }
}

TEST(TanuLiveActivityTileTest, FreshnessNeedsALivingWriter)
{
    // The limit is inclusive: with a window of 10 s, an age of exactly 10 s is fresh and 11 s is
    // not.
    EXPECT_TRUE(tile(TanuSuiteApp::tanuMusic, now, 1).isFresh(now + 10s, 10));
    EXPECT_TRUE(tile(TanuSuiteApp::tanuMusic, now + 10s, 1).isFresh(now, 10)) << "the future by the same distance";
    EXPECT_FALSE(tile(TanuSuiteApp::tanuMusic, now, 1).isFresh(now + 11s, 10));
    EXPECT_FALSE(tile(TanuSuiteApp::tanuMusic, now, 1, 0).isFresh(now, 10));
    // One second is well inside the window, so only the ended process can make this tile stale.
    EXPECT_FALSE(tile(TanuSuiteApp::tanuMusic, now, 1, tanu::test::exitedProcessId()).isFresh(now + 1s, 10));
    EXPECT_TRUE(tile(TanuSuiteApp::tanuMusic, now, 1, 1).isFresh(now, 10)) << "another user's process counts";
}

TEST(TanuLiveActivityTileTest, TheBusPublishesReadsInOrderAndClears)
{
    // The subfolder is deliberately not created, because reading has to cope without it and must
    // not create it.
    const auto folder = tanu::test::makeTempDir("tiles") / "SuiteTelemetry";
    int posts = 0;
    TanuSuiteTelemetryBus bus(folder, TanuMemorySources::system(),
                              [&](const std::string&, const std::optional<std::string>&) { ++posts; });
    EXPECT_TRUE(bus.readLiveTiles(now, 10).empty()) << "no folder yet";
    EXPECT_FALSE(fs::exists(folder));

    bus.publishLiveTile(tile(TanuSuiteApp::rodaZAZ, now - 2s, 5), true);
    bus.publishLiveTile(tile(TanuSuiteApp::tanuMusic, now - 1s, 5), false);
    bus.publishLiveTile(tile(TanuSuiteApp::tanuFocus, now, 1), false);
    // The mixer has the highest priority of all, yet it must not show up in the list, because its
    // writer has ended.
    bus.publishLiveTile(tile(TanuSuiteApp::tanuMixer, now, 9, tanu::test::exitedProcessId()), true);
    // Only the two calls with true as their last argument reach the callback.
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(fs::exists(folder / "LiveTiles" / "rodazaz.json"));

    // Files the reader must pass over, and one in capitals it must read.
    const auto tiles = folder / "LiveTiles";
    // The text file and the dot file hold valid tiles, so only their names can rule them out.
    // Their priority of 7 would put them at the front of the list if they were read.
    tanu::platform::writeFileAtomically(tiles / "tanudisk.txt", tile(TanuSuiteApp::tanuDisk, now, 7).toJson().dump());
    tanu::platform::writeFileAtomically(tiles / ".tanuvpn.json", tile(TanuSuiteApp::tanuVPN, now, 7).toJson().dump());
    tanu::platform::writeFileAtomically(tiles / "broken.json", std::string("{\"app\":"));
    Json wrongTone = tile(TanuSuiteApp::tanuDNS, now, 7).toJson();
    wrongTone.set("tone", "Active");
    tanu::platform::writeFileAtomically(tiles / "tanudns.json", wrongTone.dump());
    tanu::platform::writeFileAtomically(tiles / "TANUWIFI.JSON", tile(TanuSuiteApp::tanuWifi, now, 3).toJson().dump());

    std::vector<std::string> order;
    for (const auto& t : bus.readLiveTiles(now, 10)) {
        order.emplace_back(t.id());
    }
    // Higher priority comes first and the newer tile wins a tie: TanuMusic and RodaZAZ both have
    // 5, but TanuMusic is one second younger. TanuWifi with 3 and TanuFocus with 1 follow.
    EXPECT_EQ(order, (std::vector<std::string>{"TanuMusic", "RodaZAZ", "TanuWifi", "TanuFocus"}));

    bus.clearLiveTile(TanuSuiteApp::rodaZAZ);
    bus.clearLiveTile(TanuSuiteApp::tanuBackup); // none there: nothing happens
    EXPECT_FALSE(fs::exists(tiles / "rodazaz.json"));
    EXPECT_EQ(bus.readLiveTiles(now, 10).size(), 3u);
    // The files are still there, but after 60 s each of them is outside the 10 s window.
    EXPECT_EQ(bus.readLiveTiles(now + 60s, 10).size(), 0u);
}
