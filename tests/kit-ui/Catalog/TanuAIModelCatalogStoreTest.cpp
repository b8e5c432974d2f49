/*
 * Drives a TanuAIModelCatalogStore against a loopback server and records what it shows at each
 * change signal. The fixture writes a cached catalog to disk, builds a registry on that folder and
 * the server's catalog URL, and puts the store on top. A refresh then runs through the event loop:
 * cached copy, remote copy, local model discovery, each published as it arrives. The tests compare
 * the recorded snapshots and the number of catalog requests, so the order of announcements is part
 * of what is tested.
 */
#include "kit-ui/Catalog/TanuAIModelCatalogStore.h"

#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <gtest/gtest.h>

using tanu::kit::TanuAICatalogOrigin;
using tanu::kit::TanuAIModelRegistry;
using tanu::kit::ui::TanuAIModelCatalogStore;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;

namespace {

// Runs the event loop until the condition holds or 10 s have passed. Blocking instead would keep
// queued signals and callbacks on this thread from being delivered.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met by the last batch of events still counts
    // although the time is up.
    return condition();
}

// Takes the full fixture and replaces only its version, so the cached and the remote catalog can
// be told apart by that string alone.
std::string catalogBody(const std::string& version)
{
    Json raw = Json::parse(tanu::platform::readTextFile(tanu::test::fixturePath("ai/catalog-full.json")));
    raw.set("catalogVersion", version);
    return raw.dump();
}

// What the views could see at each announcement.
struct Seen {
    // One snapshot is taken inside the signal handler. The defaulted comparison lets a whole run
    // be checked as a single list, and PrintTo makes a mismatch readable in the test output.
    bool syncing;
    std::string catalogVersion;
    TanuAICatalogOrigin origin;
    std::size_t localModels;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend void PrintTo(const Seen& s, std::ostream* os)
    {
        *os << "{" << s.syncing << ", " << s.catalogVersion << ", " << rawValue(s.origin) << ", " << s.localModels
            << "}";
    }
};

class TanuAIModelCatalogStoreTest : public testing::Test {
  protected:
    void SetUp() override
    {
        server.route("GET", "/models.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("ETag", "\"t1\"");
            res.set_content(catalogBody("remote-1"), "application/json");
        });
        server.route("GET", "/api/tags", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"models":[{"name":"llama3.2","size":7}]})", "application/json");
        });
        // Start from a cached catalog.
        auto folder = tanu::test::makeTempDir("store");
        registry = std::make_shared<TanuAIModelRegistry>(folder, server.url("/models.json"));
        // The file has to be in place before the first refresh, which publishes it ahead of the
        // remote copy.
        tanu::platform::writeFileAtomically(registry->modelsFileURL(), catalogBody("cached-1"));
        // Discovery gets two endpoints: this server, which answers the tags route with one model,
        // and port 1, where no server is started.
        store = std::make_unique<TanuAIModelCatalogStore>(registry, server.url(), "http://127.0.0.1:1/v1");
        // Connected before a test calls refresh, so the first announcement, syncing turned on, is
        // recorded too.
        QObject::connect(store.get(), &TanuAIModelCatalogStore::changed, [this] {
            seen.push_back({store->isSyncing(), store->document().catalogVersion, store->meta().origin,
                            store->discoveredLocalModels().size()});
        });
    }

    std::size_t catalogRequests() const
    {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            n += r.path == "/models.json";
        return n;
    }

    // Members are destroyed in reverse order, so the server outlives the registry and the store
    // that talk to it.
    LoopbackHttpServer server;
    std::shared_ptr<TanuAIModelRegistry> registry;
    std::unique_ptr<TanuAIModelCatalogStore> store;
    std::vector<Seen> seen;
};

TEST_F(TanuAIModelCatalogStoreTest, StartsWithTheFallbackCatalog)
{
    // The cached file already exists here, yet the store shows the bundled catalog: reading the
    // cache belongs to refresh, not to construction.
    EXPECT_EQ(store->document(), TanuAIModelRegistry::loadBundledFallback());
    EXPECT_EQ(store->meta().origin, TanuAICatalogOrigin::bundled);
    EXPECT_EQ(store->meta().sourceUrl, TanuAIModelRegistry::defaultCatalogURL);
    EXPECT_FALSE(store->meta().catalogVersion);
    EXPECT_TRUE(store->discoveredLocalModels().empty());
    EXPECT_FALSE(store->isSyncing());
    EXPECT_EQ(store->property("origin").toString(), "bundled");
}

TEST_F(TanuAIModelCatalogStoreTest, PublishesLoadThenSyncThenDiscoveryAndDropsReentry)
{
    bool done = false, secondDone = false;
    store->refresh(false, true, [&] { done = true; });
    store->refresh(true, true, [&] { secondDone = true; }); // dropped: one is running
    ASSERT_TRUE(waitFor([&] { return done; }));
    using O = TanuAICatalogOrigin;
    const auto shipped = TanuAIModelRegistry::loadBundledFallback().catalogVersion;
    // The catalog and its origin are announced separately, so "cached-1" is first seen with the
    // origin still bundled and "remote-1" with localCache. Views must cope with these mixed
    // states. The seven entries are syncing on, two for the cache, two for the remote copy, one
    // for discovery and syncing off.
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {true, shipped, O::bundled, 0},
                        {true, "cached-1", O::bundled, 0},
                        {true, "cached-1", O::localCache, 0},
                        {true, "remote-1", O::localCache, 0},
                        {true, "remote-1", O::remote, 0},
                        {true, "remote-1", O::remote, 1},
                        {false, "remote-1", O::remote, 1},
                    }));
    // A dropped refresh does not run its callback either, so a caller must not wait for it.
    EXPECT_FALSE(secondDone);
    EXPECT_EQ(catalogRequests(), 1u);
    ASSERT_EQ(store->discoveredLocalModels().size(), 1u);
    EXPECT_EQ(store->discoveredLocalModels()[0].displayName, "Llama 3.2 3B");

    // Within the freshness window: no request, but both values are published again;
    // without discovery the local models stay.
    seen.clear();
    done = false;
    store->refresh(false, false, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    // One fewer than the seven before, because the discovery announcement is left out.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(catalogRequests(), 1u);
    EXPECT_EQ(store->discoveredLocalModels().size(), 1u);
}

TEST_F(TanuAIModelCatalogStoreTest, DiscoveryWithoutServersEmptiesTheList)
{
    bool done = false;
    store->refresh(false, true, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(store->discoveredLocalModels().size(), 1u);
    // A second store on the same registry, with both discovery endpoints on port 1. Its empty list
    // therefore comes from failed discovery, while the catalog itself still arrives with origin
    // remote.
    TanuAIModelCatalogStore quiet(registry, "http://127.0.0.1:1", "http://127.0.0.1:1/v1");
    done = false;
    quiet.refresh(true, true, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(quiet.discoveredLocalModels().empty());
    EXPECT_EQ(quiet.meta().origin, TanuAICatalogOrigin::remote);
    EXPECT_FALSE(quiet.isSyncing());
}

} // namespace
