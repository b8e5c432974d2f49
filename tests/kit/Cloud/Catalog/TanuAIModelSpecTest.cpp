/*
 * Checks how the model catalog judges memory needs, recognises free pricing, stores its sync
 * record as JSON and reads the host's RAM. The model tests take one fixture catalog, alter its
 * first model as JSON and send the whole text back through the decoder, so they cover decoding and
 * verdicts together. The sync record is written and read back, and the host memory test swaps a
 * process-wide figure and must put it back.
 */
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Cloud/Catalog/TanuAIModelSyncMeta.h"
#include "kit/Cloud/Catalog/TanuHostMemory.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using tanu::kit::TanuAIModelSpec;
using tanu::kit::TanuAIModelSyncMeta;
using tanu::kit::TanuAIRamFit;
using tanu::platform::Json;

namespace {

// Editing the JSON, not the decoded struct, lets a test remove a key or set it to null. The
// reference points into raw, so the dump after the change contains the edit.
TanuAIModelSpec modelWith(const std::function<void(Json&)>& change)
{
    Json raw = Json::parse(tanu::platform::readTextFile(tanu::test::fixturePath("ai/catalog-full.json")));
    Json& model = raw["models"].asArray()[0];
    change(model);
    return tanu::kit::TanuAIModelCatalogDocument::decode(raw.dump()).models[0];
}

TEST(TanuAIModelSpecTest, MemoryVerdictAcrossHostSizes)
{
    struct Row {
        const char* name;
        std::function<void(Json&)> change;
        std::vector<std::pair<double, TanuAIRamFit>> hosts;
    };
    using F = TanuAIRamFit;
    // Empty specs behave like a minimum of 8: 7.9 exceeds, 8 and 10 are tight, 12 is comfortable.
    // With a minimum of 16, 20 is tight and 24 comfortable, so both rows fit a comfort mark of 1.5
    // times the minimum. A recommended figure of 8 makes 10 comfortable despite the minimum of 16.
    // NaN must end as exceeds.
    const std::vector<Row> rows = {
        {"empty local specs",
         [](Json& m) { m.set("localSpecs", Json::object()); },
         {{16, F::comfortable}, {12, F::comfortable}, {10, F::tight}, {8, F::tight}, {7.9, F::exceeds}}},
        {"minimum only",
         [](Json& m) { m.set("localSpecs", Json::parse(R"({"minRamGb":16})")); },
         {{24, F::comfortable}, {20, F::tight}, {15.9, F::exceeds}, {std::nan(""), F::exceeds}}},
        {"recommended below minimum",
         [](Json& m) { m.set("localSpecs", Json::parse(R"({"minRamGb":16,"recommendedRamGb":8})")); },
         {{10, F::comfortable}, {7, F::exceeds}}},
        {"cloud model with local specs",
         [](Json& m) { m.set("deployment", "cloud"); },
         {{1, F::cloud}, {512, F::cloud}}},
        {"local model without specs", [](Json& m) { m.erase("localSpecs"); }, {{64, F::cloud}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto model = modelWith(row.change);
        for (auto [host, fit] : row.hosts)
            EXPECT_EQ(model.ramFit(host), fit) << host;
    }
    EXPECT_EQ(tanu::kit::tanuAIRamFitFromRawValue("tight"), F::tight);
    EXPECT_FALSE(tanu::kit::tanuAIRamFitFromRawValue("Tight"));
}

TEST(TanuAIModelSpecTest, FreeModelsAndOptionalPricing)
{
    struct Row {
        const char* pricing;
        bool free;
    };
    // A missing price counts as zero, and neither the cached price nor the free tier flag affects
    // the result. An output price of 0.01 is enough to make a model paid.
    const std::vector<Row> rows = {
        {R"({"currency":"USD","inputPer1M":0,"freeTierAvailable":false})", true},
        {R"({"currency":"USD","inputPer1M":0,"outputPer1M":0.01,"freeTierAvailable":true})", false},
        {R"({"currency":"USD","freeTierAvailable":false})", true},
        {R"({"currency":"USD","inputPer1M":-0.0,"outputPer1M":0,"cachedInputPer1M":5,"freeTierAvailable":false})",
         true},
        {R"({"currency":"USD","inputPer1M":null,"outputPer1M":2,"freeTierAvailable":false})", false},
    };
    for (const auto& row : rows) {
        auto model = modelWith([&](Json& m) { m.set("pricing", Json::parse(row.pricing)); });
        EXPECT_EQ(model.pricing->isFree(), row.free) << row.pricing;
    }
    EXPECT_FALSE(modelWith([](Json& m) { m.erase("pricing"); }).pricing);
    EXPECT_FALSE(modelWith([](Json& m) { m.set("pricing", nullptr); }).pricing);
}

TEST(TanuAIModelSyncMetaTest, JsonFormWritesOnlyWhatItHolds)
{
    auto meta = TanuAIModelSyncMeta::make("https://example.com/models.json", tanu::kit::TanuAICatalogOrigin::bundled);
    auto json = meta.toJson();
    // Optional fields without a value are left out, not written as null.
    EXPECT_EQ(json.size(), 2u);
    EXPECT_EQ(*json.stringMember("origin"), "bundled");
    EXPECT_EQ(TanuAIModelSyncMeta::decoding(meta.toFileText()), meta);
    meta.etag = "\"v1\"";
    meta.lastCheckedAt = "2026-01-31T14:05:09Z";
    EXPECT_EQ(TanuAIModelSyncMeta::decoding(meta.toFileText()), meta);
    EXPECT_NE(meta.toFileText().find("\n"), std::string::npos);

    auto decoded = TanuAIModelSyncMeta::decoding(R"({"etag":null,"sourceUrl":"https:\/\/x","origin":"localCache"})");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->etag);
    EXPECT_EQ(decoded->sourceUrl, "https://x");
    // Origin is matched with its exact case, sourceUrl is required, and an etag of the wrong type
    // rejects the record, although a null etag reads as absent.
    for (const char* bad : {R"({"sourceUrl":"u","origin":"Remote"})", R"({"origin":"remote"})",
                            R"({"sourceUrl":"u","origin":"remote","etag":5})", "[]", "{"})
        EXPECT_FALSE(TanuAIModelSyncMeta::decoding(bad)) << bad;
}

} // namespace

TEST(TanuHostMemoryTest, OverrideAndSystemFigure)
{
    using tanu::kit::TanuHostMemory;
    EXPECT_GT(TanuHostMemory::ramGB(), 0.1);
    TanuHostMemory::override([] { return 12.0; });
    EXPECT_EQ(TanuHostMemory::ramGB(), 12.0);
    // An empty function restores the system figure; without this, later tests in the process would
    // still see 12.
    TanuHostMemory::override({});
    EXPECT_NE(TanuHostMemory::ramGB(), 12.0);
}
