/*
 * Builds catalog text by starting from the full fixture and swapping in the models a test
 * describes. A ModelSample passes through modelJson, catalogText gathers the results under a test
 * version, and catalog decodes that text, so tests work on a document made by the real decoder.
 * Fields a sample does not name keep the values of the fixture's first model. The functions hold
 * no state and read the fixture file again on each call.
 */
#pragma once

// Small AI model catalogs for the settings views' tests: the providers of the
// full fixture catalog and models made from its first model with the fields
// a test cares about.

#include "kit/Cloud/Catalog/TanuAIDiscoveredLocalModel.h"
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "support/TestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace tanu::test {

struct ModelSample {
    std::string id{};
    std::string providerId{};
    std::string apiModelId{};
    std::string displayName{};
    std::string deployment = "cloud";
    std::int64_t sortOrder = 0;
    bool vision = false;
    bool reasoning = false;
    // Unset optionals leave their key out of the JSON, which differs from zero: an inputPer1M of 0
    // is written as a price.
    std::optional<double> inputPer1M{};
    std::optional<double> outputPer1M{};
    // Asks for a pricing object even when neither price is set; it then holds just the currency
    // and freeTierAvailable.
    bool priced = false;
    std::optional<double> minRamGb{};
    std::optional<std::string> ollamaTag{};
    std::string vendor = "Vendor";
    std::vector<std::string> tags{};
    std::int64_t contextWindow = 128000;
};

inline platform::Json fullCatalogJson()
{
    return platform::Json::parse(platform::readTextFile(fixturePath("ai/catalog-full.json")));
}

inline platform::Json modelJson(const ModelSample& s)
{
    // A copy, so the edits below stay out of other samples; front() needs a fixture with at least
    // one model.
    platform::Json m = fullCatalogJson()["models"].asArray().front();
    // The first model's own prices and memory needs must not show up in a sample that leaves them
    // unset.
    m.erase("pricing");
    m.erase("localSpecs");
    m.set("id", s.id);
    m.set("providerId", s.providerId);
    m.set("apiModelId", s.apiModelId);
    m.set("aliases", platform::Json::array());
    m.set("displayName", s.displayName);
    m.set("deployment", s.deployment);
    m.set("sortOrder", s.sortOrder);
    m.set("vendor", s.vendor);
    m.set("contextWindow", s.contextWindow);
    m["capabilities"].set("vision", s.vision);
    m["capabilities"].set("reasoning", s.reasoning);
    platform::Json tags = platform::Json::array();
    for (const auto& t : s.tags)
        tags.push_back(t);
    m.set("tags", tags);
    m["summary"].set("en", "Summary of " + s.displayName);
    m["summary"].set("tr", s.displayName + " özeti");
    if (s.priced || s.inputPer1M || s.outputPer1M) {
        platform::Json p = platform::Json::object();
        p.set("currency", "USD");
        if (s.inputPer1M)
            p.set("inputPer1M", *s.inputPer1M);
        if (s.outputPer1M)
            p.set("outputPer1M", *s.outputPer1M);
        p.set("freeTierAvailable", false);
        m.set("pricing", p);
    }
    if (s.minRamGb || s.ollamaTag) {
        platform::Json l = platform::Json::object();
        if (s.minRamGb)
            l.set("minRamGb", *s.minRamGb);
        if (s.ollamaTag)
            l.set("ollamaTag", *s.ollamaTag);
        m.set("localSpecs", l);
    }
    return m;
}

inline std::string catalogText(const std::vector<ModelSample>& models, const std::string& version = "test-1")
{
    platform::Json doc = fullCatalogJson();
    doc.set("catalogVersion", version);
    platform::Json list = platform::Json::array();
    for (const auto& m : models)
        list.push_back(modelJson(m));
    doc.set("models", list);
    return doc.dump();
}

inline kit::TanuAIModelCatalogDocument catalog(const std::vector<ModelSample>& models)
{
    return kit::TanuAIModelCatalogDocument::decode(catalogText(models));
}

// The first field joins both arguments, so discovered("ollama", "llama3.2") carries
// "ollama/llama3.2", the id the tests give their catalog sample of that model.
inline kit::TanuAIDiscoveredLocalModel discovered(const std::string& providerId, const std::string& apiModelId,
                                                  std::optional<std::int64_t> size = std::nullopt,
                                                  std::optional<kit::TanuAIModelSpec> match = std::nullopt)
{
    return {providerId + "/" + apiModelId, providerId, apiModelId, apiModelId, size, std::move(match)};
}

} // namespace tanu::test
