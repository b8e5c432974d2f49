/*
 * Checks how the model catalog is cached on disk, refreshed over HTTP and replaced by a bundled
 * copy when there is no cache. A small server with a settable status, body and entity tag plays
 * the remote side, and its request count shows whether the registry went to the network. The cache
 * is a catalog file with a record beside it that holds the address, the tag and the check times.
 * Tests rewrite that record to make the cache look older, then build a new registry, since an
 * existing one keeps what it has loaded.
 */
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "platform/time/InternetDateTime.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuAICatalogOrigin;
using tanu::kit::TanuAIModelCatalogDocument;
using tanu::kit::TanuAIModelRegistry;
using tanu::kit::TanuAIModelSyncMeta;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

std::string fixtureText()
{
    return tanu::platform::readTextFile(tanu::test::fixturePath("ai/catalog-full.json"));
}

// The fixture with its own version and freshness.
std::string catalogBody(const std::string& version, int ttlSeconds = 21600)
{
    Json raw = Json::parse(fixtureText());
    raw.set("catalogVersion", version);
    raw.set("ttlSeconds", ttlSeconds);
    return raw.dump();
}

std::string read(const fs::path& path)
{
    return tanu::platform::readTextFile(path);
}

// Reads the record from disk and not from the registry's memory, so it proves what was stored. The
// file must exist and hold a valid record, because the result is dereferenced.
TanuAIModelSyncMeta metaOnDisk(const TanuAIModelRegistry& registry)
{
    return *TanuAIModelSyncMeta::decoding(read(registry.metaFileURL()));
}

// A negative count gives a time in the future: secondsAgo(-3600) is one hour ahead.
std::string secondsAgo(int seconds)
{
    return tanu::platform::internetDateTime(std::chrono::system_clock::now() - std::chrono::seconds(seconds));
}

// Counts any name that starts with a dot as a leftover of an atomic write. The folder must exist.
bool hasTemporaryFiles(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            return true;
    return false;
}

// A catalog server with an entity tag: answers 304 to the current tag.
class CatalogServer {
  public:
    // The handler runs on the server's own thread, so it takes the mutex before it reads the
    // answer that a test may be changing. It also keeps a pointer to this object, which must
    // therefore not be moved.
    CatalogServer()
    {
        server.route("GET", "/models.json", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // An empty tag means the server has none. Without that check, a request lacking the
            // header would equal the empty tag and be answered with 304.
            if (!etag.empty() && req.get_header_value("If-None-Match") == etag) {
                res.status = 304;
                return;
            }
            res.status = status;
            if (!etag.empty())
                res.set_header("ETag", etag);
            res.set_content(body, "application/json");
        });
    }
    // Status, body and tag change under a single lock, so that a request cannot see a mix of the
    // old and the new answer.
    void answer(int newStatus, std::string newBody, std::string newEtag)
    {
        std::lock_guard lock(mutex);
        status = newStatus;
        body = std::move(newBody);
        etag = std::move(newEtag);
    }
    // Needs at least one request to have been made. The tests read an empty text as the header not
    // having been sent.
    std::string lastIfNoneMatch() const { return server.requests().back().header("If-None-Match"); }

    LoopbackHttpServer server;
    std::mutex mutex;
    int status = 200;
    std::string body, etag;
};

class TanuAIModelRegistryTest : public testing::Test {
  protected:
    // The two inner folders are not created here, so that the first test can show that loading
    // alone writes nothing.
    fs::path folder = tanu::test::makeTempDir("catalog") / "Tanuforge" / "AI";
    CatalogServer catalog;
    // Declared after the catalog server, because its initializer asks that server for the url.
    std::string address = catalog.server.url("/models.json");
};

TEST_F(TanuAIModelRegistryTest, CacheFallbackFreshStale200And304)
{
    // No cache: the shipped fallback, nothing written.
    TanuAIModelRegistry registry(folder, address);
    auto first = registry.loadCurrent();
    EXPECT_EQ(first.meta.origin, TanuAICatalogOrigin::bundled);
    EXPECT_EQ(first.meta.sourceUrl, address);
    EXPECT_EQ(first.meta.catalogVersion, TanuAIModelRegistry::loadBundledFallback().catalogVersion);
    EXPECT_FALSE(first.document.models.empty());
    EXPECT_FALSE(fs::exists(folder));

    // 200 with a tag: the body is stored byte for byte with its record.
    const std::string v1 = catalogBody("v1", 60);
    // The quotes are part of an entity tag, so they must be stored and sent back with it.
    catalog.answer(200, v1, "\"tag-1\"");
    auto synced = registry.syncIfNeeded(false);
    EXPECT_TRUE(synced.updated);
    EXPECT_EQ(synced.document.catalogVersion, "v1");
    EXPECT_EQ(read(registry.modelsFileURL()), v1);
    auto meta = metaOnDisk(registry);
    EXPECT_EQ(meta, synced.meta);
    EXPECT_EQ(meta.etag, "\"tag-1\"");
    EXPECT_EQ(meta.origin, TanuAICatalogOrigin::remote);
    EXPECT_EQ(meta.catalogVersion, "v1");
    // A new body sets both times at once; they part when a later check brings no new content.
    EXPECT_EQ(meta.lastSyncedAt, meta.lastCheckedAt);
    EXPECT_FALSE(hasTemporaryFiles(folder));

    // Fresh: no request (ttl 60 counts as 300).
    EXPECT_FALSE(registry.syncIfNeeded(false).updated);
    EXPECT_EQ(catalog.server.requestCount(), 1u);
    // 100 seconds is past the catalog's own 60 but within the minimum of 300. A request here would
    // mean that the minimum was not applied.
    meta.lastCheckedAt = secondsAgo(100);
    tanu::platform::writeFileAtomically(registry.metaFileURL(), meta.toFileText());
    // The first registry still holds the old record in memory, so a new one is needed to pick up
    // the edited file.
    TanuAIModelRegistry afterRestart(folder, address);
    EXPECT_EQ(afterRestart.loadCurrent().meta, meta);
    afterRestart.syncIfNeeded(false);
    EXPECT_EQ(catalog.server.requestCount(), 1u);
    // A check time in the future is fresh, however far.
    for (const std::string& future :
         {secondsAgo(-3600), std::string("2999-01-01T00:00:00Z"), std::string("9999-12-31T23:59:59Z")}) {
        auto ahead = meta;
        ahead.lastCheckedAt = future;
        tanu::platform::writeFileAtomically(registry.metaFileURL(), ahead.toFileText());
        TanuAIModelRegistry(folder, address).syncIfNeeded(false);
        EXPECT_EQ(catalog.server.requestCount(), 1u) << future;
    }

    // Stale: a conditional request; 304 advances only the check time.
    meta.lastCheckedAt = secondsAgo(400);
    tanu::platform::writeFileAtomically(registry.metaFileURL(), meta.toFileText());
    TanuAIModelRegistry stale(folder, address);
    auto confirmed = stale.syncIfNeeded(false);
    EXPECT_EQ(catalog.server.requestCount(), 2u);
    EXPECT_EQ(catalog.lastIfNoneMatch(), "\"tag-1\"");
    EXPECT_FALSE(confirmed.updated);
    auto after304 = metaOnDisk(stale);
    EXPECT_EQ(after304, confirmed.meta);
    // The check time has to move on, or the next sync would ask again at once. The sync time
    // stays, because the content is still the one fetched earlier.
    EXPECT_NE(after304.lastCheckedAt, meta.lastCheckedAt);
    EXPECT_EQ(after304.lastSyncedAt, meta.lastSyncedAt);
    EXPECT_EQ(after304.etag, meta.etag);
    EXPECT_EQ(after304.origin, TanuAICatalogOrigin::remote);
    EXPECT_EQ(read(stale.modelsFileURL()), v1);

    // Forced: no tag sent; an answer without a tag leaves the record without one.
    const std::string v2 = catalogBody("v2");
    catalog.answer(200, v2, "");
    // Forcing skips the freshness check and fetches in full, which replaces the cache even though
    // the record was confirmed a moment ago.
    auto forced = stale.syncIfNeeded(true);
    EXPECT_EQ(catalog.lastIfNoneMatch(), "");
    EXPECT_TRUE(forced.updated);
    // The old tag must not survive, since it describes the v1 body and could later confirm the
    // wrong content.
    EXPECT_FALSE(metaOnDisk(stale).etag);
    EXPECT_EQ(read(stale.modelsFileURL()), v2);

    // Failures keep the cache: 500, an empty object, a body over the cap, no server.
    auto before = std::make_pair(read(stale.modelsFileURL()), read(stale.metaFileURL()));
    // Two of the bodies are valid JSON but no complete catalog, so a status of 200 alone is not
    // enough. The last one exceeds the size cap by 10 bytes.
    const std::vector<std::pair<int, std::string>> failures = {
        {500, "oops"},
        {200, "{}"},
        {200, R"({"schemaVersion":1})"},
        {200, std::string(TanuAIModelRegistry::maxCatalogBytes + 10, ' ')}};
    for (const auto& [status, body] : failures) {
        // The failing answers carry a tag as well; storing it would show up as a difference in the
        // record.
        catalog.answer(status, body, "\"x\"");
        auto result = stale.syncIfNeeded(true);
        EXPECT_FALSE(result.updated) << status;
        EXPECT_EQ(result.document.catalogVersion, "v2");
        EXPECT_EQ(std::make_pair(read(stale.modelsFileURL()), read(stale.metaFileURL())), before);
    }
    // Uses the same folder with an address where nothing is expected to answer, so the v2 catalog
    // must come from the cache.
    TanuAIModelRegistry unreachable(folder, "http://127.0.0.1:1/models.json");
    EXPECT_FALSE(unreachable.syncIfNeeded(true).updated);
    EXPECT_EQ(unreachable.loadCurrent().document.catalogVersion, "v2");
    EXPECT_EQ(std::make_pair(read(stale.modelsFileURL()), read(stale.metaFileURL())), before);
}

TEST_F(TanuAIModelRegistryTest, ANewAddressMakesTheRecordStaleAndDropsItsTag)
{
    catalog.answer(200, catalogBody("v1"), "\"tag-1\"");
    TanuAIModelRegistry registry(folder, address);
    ASSERT_TRUE(registry.syncIfNeeded(false).updated);

    // The same server under another name: fresh by time, but made for another address.
    catalog.server.route("GET", "/v2/models.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(catalogBody("moved"), "application/json");
    });
    // Shares the folder with the first registry and therefore finds its record, tag included.
    TanuAIModelRegistry moved(folder, catalog.server.url("/v2/models.json"));
    auto result = moved.syncIfNeeded(false);
    EXPECT_EQ(catalog.server.requestCount(), 2u);
    // The tag belongs to the old address. Sending it could bring a 304 that confirms content the
    // new address never supplied.
    EXPECT_EQ(catalog.lastIfNoneMatch(), "");
    EXPECT_TRUE(result.updated);
    EXPECT_EQ(result.meta.sourceUrl, catalog.server.url("/v2/models.json"));

    // Plain http off this machine is never asked.
    TanuAIModelRegistry insecure(folder, "http://catalog.example.com/models.json");
    EXPECT_FALSE(insecure.syncIfNeeded(true).updated);
    EXPECT_FALSE(TanuAIModelRegistry(folder, "not a url").syncIfNeeded(true).updated);
}

TEST_F(TanuAIModelRegistryTest, LoadingReadsTheCacheOnce)
{
    fs::create_directories(folder);
    // Serves to name the two cache files; it never loads anything itself.
    TanuAIModelRegistry probe(folder, address);
    // A cached catalog without models is no cache, even with a sound record.
    Json empty = Json::parse(fixtureText());
    empty.set("models", Json::array());
    tanu::platform::writeFileAtomically(probe.modelsFileURL(), empty.dump());
    // The record is valid and claims a remote origin, so the missing models must be the reason for
    // falling back to the bundled catalog.
    auto meta = TanuAIModelSyncMeta::make(address, TanuAICatalogOrigin::remote, std::string("cached"));
    tanu::platform::writeFileAtomically(probe.metaFileURL(), meta.toFileText());
    EXPECT_EQ(TanuAIModelRegistry(folder, address).loadCurrent().meta.origin, TanuAICatalogOrigin::bundled);

    // A good catalog without a record: a record of its own.
    tanu::platform::writeFileAtomically(probe.modelsFileURL(), catalogBody("cached"));
    fs::remove(probe.metaFileURL());
    TanuAIModelRegistry registry(folder, address);
    auto current = registry.loadCurrent();
    // The version is taken from the catalog, and the origin is localCache because nothing on disk
    // tells where the file came from.
    EXPECT_EQ(current.meta, TanuAIModelSyncMeta::make(address, TanuAICatalogOrigin::localCache, std::string("cached")));
    // With the folder gone, a second read would find nothing, so the answer has to come from
    // memory.
    fs::remove_all(folder);
    EXPECT_EQ(registry.loadCurrent().document.catalogVersion, "cached");
}

TEST(TanuAIModelRegistryAddressTest, FirstNonBlankSourceWins)
{
    // The order is the given address, then the environment, then the built-in default. A source
    // that is blank after trimming is passed over, and the chosen one is returned without its
    // outer spaces and line breaks.
    setenv("TANUFORGE_AI_MODELS_URL", " https://env.example.com/models.json\n", 1);
    EXPECT_EQ(TanuAIModelRegistry::resolvedCatalogURL(std::string(" \t")), "https://env.example.com/models.json");
    EXPECT_EQ(TanuAIModelRegistry::resolvedCatalogURL(std::string("  https://o.example.com/m.json ")),
              "https://o.example.com/m.json");
    setenv("TANUFORGE_AI_MODELS_URL", "   ", 1);
    EXPECT_EQ(TanuAIModelRegistry::resolvedCatalogURL(std::nullopt), TanuAIModelRegistry::defaultCatalogURL);
    // The environment belongs to the whole process, so a value left behind could reach tests that
    // run later.
    unsetenv("TANUFORGE_AI_MODELS_URL");
}

TEST(TanuAIModelRegistryFallbackTest, TheFirstResourceFolderDecidesElseAnEmptyCatalog)
{
    // The first folder's catalog has no models and the second one's is full, so the result shows
    // which folder was used.
    auto first = tanu::test::makeTempDir("res");
    auto second = tanu::test::makeTempDir("res");
    Json noModels = Json::parse(fixtureText());
    noModels.set("models", Json::array());
    tanu::platform::writeFileAtomically(first / "ai-models-default.json", noModels.dump());
    tanu::platform::writeFileAtomically(second / "ai-models-default.json", fixtureText());
    // The first folder wins although its model list is empty; a later folder is not consulted for
    // a better catalog.
    auto found = TanuAIModelRegistry::loadBundledFallback({first, second});
    EXPECT_TRUE(found.models.empty());
    EXPECT_EQ(found.catalogVersion, "test-1");

    tanu::platform::writeFileAtomically(first / "ai-models-default.json", "{ broken");
    // A file that cannot be parsed and a list without folders end the same way, in a built-in
    // empty catalog and not in an error.
    for (const auto& folders : {std::vector<fs::path>{first}, std::vector<fs::path>{}}) {
        auto empty = TanuAIModelRegistry::loadBundledFallback(folders);
        EXPECT_EQ(empty.schemaVersion, 1);
        EXPECT_EQ(empty.catalogVersion, "fallback");
        EXPECT_EQ(empty.ttlSeconds, 21600);
        EXPECT_EQ(empty.source, TanuAIModelRegistry::defaultCatalogURL);
        EXPECT_TRUE(empty.providers.empty() && empty.models.empty());
        // The empty catalog is stamped with the time of the call; the 5 seconds leave room for a
        // slow run.
        auto when = tanu::platform::parseInternetDateTime(empty.updatedAt);
        ASSERT_TRUE(when);
        EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *when), std::chrono::seconds(5));
    }
}

} // namespace
