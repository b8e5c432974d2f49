/*
 * Checks how models installed on local Ollama and LM Studio servers are found and matched with the
 * catalog. Loopback servers stand in for both, and their replies mix good entries with odd ones to
 * show what is skipped and what is merely left without a size. Ollama's models come first in the
 * result, then LM Studio's. A server that fails, sends a malformed list or stays silent adds
 * nothing and does not disturb the other's result.
 */
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"
#include "platform/io/FileIO.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using tanu::kit::TanuAIDiscoveredLocalModel;
using tanu::kit::TanuAIModelRegistry;
using tanu::test::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

class TanuAIModelDiscoveryTest : public testing::Test {
  protected:
    // The registry member is constructed before this runs, so the fixture takes effect because the
    // cache is read on first use and not in the constructor.
    void SetUp() override
    {
        // The registry's catalog is the test fixture, read from its cache.
        fs::create_directories(folder);
        tanu::platform::writeFileAtomically(
            folder / "models.json", tanu::platform::readTextFile(tanu::test::fixturePath("ai/catalog-full.json")));
    }
    // The body is captured by value, because the handler answers requests after this call has
    // returned.
    void serve(LoopbackHttpServer& server, const std::string& path, const std::string& body)
    {
        server.route("GET", path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
    }

    // Must stay declared before the registry, whose initializer uses it.
    fs::path folder = tanu::test::makeTempDir("discovery");
    TanuAIModelRegistry registry{folder, std::string("http://127.0.0.1:1/models.json")};
    LoopbackHttpServer ollama, lmStudio;
    // Stands for a server that is not running: port 1 on this machine is expected to refuse
    // connections.
    const std::string nobody = "http://127.0.0.1:1";
};

TEST_F(TanuAIModelDiscoveryTest, MergesInstalledModelsWithTheCatalog)
{
    serve(ollama, "/api/tags", R"({"models":[
        {"name":"llama3.2:latest","size":2019393189},
        {"name":"qwen2.5","size":"big"},
        {"name":"mistral:7b","size":1e20},
        {"name":"phi3","size":-5},
        {"name":"","size":1},
        {"size":1},
        {"name":"tiny","size":4096.9}]})");
    serve(lmStudio, "/v1/models", R"({"data":[{"id":"llama-3.2-3b-instruct"},{"id":7},{"id":"gemma-2b"}]})");
    // The base addresses end in a slash, yet the paths requested must come out without a doubled
    // one, as the last two checks confirm.
    auto found = registry.discoverLocalModels(ollama.url("/"), lmStudio.url("/v1/"));
    // Ollama's seven entries give five, because the empty and the missing name are dropped. LM
    // Studio's three give two, because an id must be text.
    ASSERT_EQ(found.size(), 7u);

    const auto catalog = registry.loadCurrent().document;
    // Matched through an alias; the bare name is what requests use.
    EXPECT_EQ(found[0], (TanuAIDiscoveredLocalModel{"ollama/llama3.2:latest", "ollama", "llama3.2:latest",
                                                    "Llama 3.2 3B", 2019393189, *catalog.model("ollama/llama3.2")}));
    // Matched by the bare name; a size that is no number is absent.
    EXPECT_EQ(found[1].catalogMatch->id, "ollama/qwen2.5:7b");
    EXPECT_FALSE(found[1].sizeBytes);
    // Unknown models keep their name with the server's; sizes beyond 64 bits or negative are absent.
    EXPECT_EQ(found[2].displayName, "mistral:7b (Ollama)");
    EXPECT_FALSE(found[2].catalogMatch);
    EXPECT_FALSE(found[2].sizeBytes);
    EXPECT_FALSE(found[3].sizeBytes);
    EXPECT_EQ(found[4].id, "ollama/tiny");
    // A fractional size is cut to whole bytes, so 4096.9 becomes 4096.
    EXPECT_EQ(found[4].sizeBytes, 4096);
    // LM Studio after Ollama, without sizes.
    EXPECT_EQ(found[5].id, "lmstudio/llama-3.2-3b-instruct");
    EXPECT_EQ(found[5].providerId, "lmstudio");
    EXPECT_EQ(found[5].displayName, "Llama 3.2 3B Instruct (LM Studio)");
    EXPECT_EQ(found[6].displayName, "gemma-2b (LM Studio)");
    EXPECT_FALSE(found[6].sizeBytes);
    EXPECT_EQ(ollama.requests().back().path, "/api/tags");
    EXPECT_EQ(lmStudio.requests().back().path, "/v1/models");
}

TEST_F(TanuAIModelDiscoveryTest, AServerThatMisbehavesContributesNothing)
{
    // An entry that is not an object spoils the server's whole list, so the valid "a" before it is
    // lost too. An object with an unusable name or id costs only itself.
    serve(ollama, "/api/tags", R"({"models":[{"name":"a"},"b"]})");
    serve(lmStudio, "/v1/models", R"({"data":[{"id":"only-this"}]})");
    auto found = registry.discoverLocalModels(ollama.url(), lmStudio.url("/v1"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "lmstudio/only-this");

    EXPECT_TRUE(registry.discoverLocalModels(nobody, nobody).empty());
    EXPECT_TRUE(registry.discoverLocalModels("not a url", "").empty());

    // A server that never answers is given up on within its limit.
    ollama.route("GET", "/silent/api/tags", [this](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back for far longer than the client is expected to wait.
        ollama.pause(std::chrono::seconds(5));
        res.set_content(R"({"models":[{"name":"late"}]})", "application/json");
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(registry.discoverLocalModels(ollama.url("/silent"), nobody).empty());
    auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that a slow server gets a fair chance. The upper one lies well below
    // the pause of 5 seconds, so the call cannot have waited for the answer.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1300));
    EXPECT_LT(elapsed, std::chrono::milliseconds(2500));
}

} // namespace
