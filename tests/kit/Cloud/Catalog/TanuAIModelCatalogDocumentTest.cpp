/*
 * Checks how a model catalog is decoded from JSON, searched and written back. A full fixture file
 * supplies the sound case, and the failing cases are made by altering a parsed copy of it and
 * decoding that again. Decoding is all or nothing: a fault anywhere raises an error with the path
 * and kind of the problem. The lookup tests add a model whose id collides with an alias, to pin
 * down which one wins.
 */
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "platform/io/FileIO.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using tanu::kit::TanuAILocalizedList;
using tanu::kit::TanuAILocalizedText;
using tanu::kit::TanuAIModelCatalogDocument;
using tanu::kit::TanuLanguage;
using tanu::platform::Json;
using tanu::platform::JsonDecodeError;
using Kind = JsonDecodeError::Kind;

namespace {

std::string fixtureText()
{
    return tanu::platform::readTextFile(tanu::test::fixturePath("ai/catalog-full.json"));
}

// Decodes anew on each call, so a test may change its copy without touching another's.
TanuAIModelCatalogDocument fixture()
{
    return TanuAIModelCatalogDocument::decode(fixtureText());
}

// Returns a reference into the document, so that edits made through it land in the document
// itself. The index must exist in the fixture.
Json& model(Json& doc, std::size_t i)
{
    return doc["models"].asArray()[i];
}
Json& provider(Json& doc, std::size_t i)
{
    return doc["providers"].asArray()[i];
}

TEST(TanuAIModelCatalogDocumentTest, AFullCatalogDecodesAndWritesItselfBack)
{
    auto document = fixture();
    EXPECT_EQ(document.schemaVersion, 1);
    EXPECT_EQ(document.catalogVersion, "test-1");
    EXPECT_EQ(document.ttlSeconds, 21600);
    ASSERT_EQ(document.providers.size(), 4u);
    ASSERT_EQ(document.models.size(), 6u);
    const auto& llama = document.models[0];
    EXPECT_EQ(llama.aliases, (std::vector<std::string>{"llama3.2:latest", "llama3.2:3b"}));
    EXPECT_EQ(llama.localSpecs->huggingFaceRepo, "meta-llama/Llama-3.2-3B-Instruct");
    EXPECT_EQ(llama.performance->ttftMsEstimate, 300);
    EXPECT_TRUE(llama.capabilities.toolCalling);
    EXPECT_FALSE(llama.capabilities.audioOutput);
    // The fifth model has no local specs; this is the absent optional field that the writing check
    // below relies on.
    EXPECT_FALSE(document.models[4].localSpecs);
    // There is no German text, so German gets the English one.
    EXPECT_EQ(document.providers[2].description.resolved(TanuLanguage::de),
              "OpenAI's hosted models with your own API key.");
    // Writing and reading again gives the same document; optional fields without a value are left out.
    EXPECT_EQ(TanuAIModelCatalogDocument::decode(document.toJson().dump()), document);
    EXPECT_FALSE(document.models[4].toJson().contains("localSpecs"));
    EXPECT_FALSE(document.models[4].toJson().contains("license"));
    // The shipped fallback catalog is a sound document too.
    auto shipped = TanuAIModelCatalogDocument::decode(
        tanu::platform::readTextFile(std::string(TANU_SOURCE_DIR) + "/resources/ai-models-default.json"));
    EXPECT_FALSE(shipped.models.empty());
}

TEST(TanuAIModelCatalogDocumentTest, OneFaultRejectsTheWholeDocumentAndNamesItsPath)
{
    // One way to break the catalog, with the error it must lead to.
    struct Row {
        const char* name;
        // Edits the parsed fixture in place and should introduce exactly one fault, since the
        // decoder reports a single path.
        std::function<void(Json&)> mutate;
        // Keys are joined by dots and array positions stand in brackets, counted from 0.
        std::string path;
        Kind kind;
    };
    // The kinds separate near cases: an absent key is missingKey, a null is nullValue, and true
    // where text belongs is wrongType. 1.5 and 1e20 are numbers, so their type is right, but no
    // 64-bit integer can hold them, which makes them invalidValue. Appended faults sit behind the
    // existing entries: the first model has two aliases, so the bad one is aliases[2], and after
    // six models the bad one is models[6]. An optional field such as ollamaTag may be absent, but
    // a wrong type there still rejects the catalog.
    const std::vector<Row> rows = {
        {"second provider lacks accentColor", [](Json& d) { provider(d, 1).erase("accentColor"); },
         "providers[1].accentColor", Kind::missingKey},
        {"flag given as 1", [](Json& d) { provider(d, 0).set("requiresApiKey", 1); }, "providers[0].requiresApiKey",
         Kind::wrongType},
        {"models as an object", [](Json& d) { d.set("models", Json::object()); }, "models", Kind::wrongType},
        {"capability missing", [](Json& d) { model(d, 2)["capabilities"].erase("audioOutput"); },
         "models[2].capabilities.audioOutput", Kind::missingKey},
        {"pricing without freeTierAvailable", [](Json& d) { model(d, 3)["pricing"].erase("freeTierAvailable"); },
         "models[3].pricing.freeTierAvailable", Kind::missingKey},
        {"required null", [](Json& d) { model(d, 1).set("vendor", nullptr); }, "models[1].vendor", Kind::nullValue},
        {"text as number", [](Json& d) { d.set("catalogVersion", 3); }, "catalogVersion", Kind::wrongType},
        {"fractional integer", [](Json& d) { model(d, 0).set("contextWindow", 1.5); }, "models[0].contextWindow",
         Kind::invalidValue},
        {"integer beyond 64 bits", [](Json& d) { model(d, 0).set("sortOrder", 1e20); }, "models[0].sortOrder",
         Kind::invalidValue},
        {"alias not a text", [](Json& d) { model(d, 0)["aliases"].push_back(7); }, "models[0].aliases[2]",
         Kind::wrongType},
        {"summary without en", [](Json& d) { model(d, 5)["summary"].erase("en"); }, "models[5].summary.en",
         Kind::missingKey},
        {"local spec of a wrong type", [](Json& d) { model(d, 1)["localSpecs"].set("ollamaTag", true); },
         "models[1].localSpecs.ollamaTag", Kind::wrongType},
        {"model not an object", [](Json& d) { d["models"].push_back("gpt"); }, "models[6]", Kind::wrongType},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Parsed afresh for each row, so that one row's fault does not carry over into the next.
        Json document = Json::parse(fixtureText());
        row.mutate(document);
        try {
            TanuAIModelCatalogDocument::decode(document.dump());
            // Reached only if decoding did not throw, which is the failure being tested for.
            ADD_FAILURE() << "decoded";
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.path(), row.path);
            EXPECT_EQ(error.kind(), row.kind);
        }
    }
    // Numbers JSON text can write but a double cannot hold, and text that is no JSON.
    auto text = fixtureText();
    // The search text must match the fixture's spacing exactly. It is 25 characters long, which is
    // the length skipped when the replacement is spliced in.
    auto at = text.find("\"defaultTemperature\": 0.7");
    auto infinite = text.substr(0, at) + "\"defaultTemperature\": 1e999" + text.substr(at + 25);
    try {
        TanuAIModelCatalogDocument::decode(infinite);
        ADD_FAILURE();
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.kind(), Kind::malformed); // the reader refuses numbers beyond a double
    }
    try {
        // Cutting the text in half leaves its brackets open, so it fails as JSON before any field
        // is looked at.
        TanuAIModelCatalogDocument::decode(text.substr(0, text.size() / 2));
        ADD_FAILURE();
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.kind(), Kind::malformed);
    }
}

TEST(TanuAIModelCatalogDocumentTest, LookupsFollowDocumentOrder)
{
    Json raw = Json::parse(fixtureText());
    // A later model whose id equals an earlier model's alias.
    Json twin = model(raw, 4);
    // "auto" is already an alias of the earlier model tanuforge/auto, so both models now answer to
    // that name.
    twin.set("id", "auto");
    raw["models"].push_back(twin);
    auto document = TanuAIModelCatalogDocument::decode(raw.dump());

    // Provider ids are matched without regard to case but are not trimmed, so a leading space
    // finds nothing. Model names are both trimmed and matched without case.
    EXPECT_EQ(document.provider("OpenAI")->id, "openai");
    EXPECT_EQ(document.provider("OLLAMA")->id, "ollama");
    EXPECT_EQ(document.provider(" openai"), nullptr);
    EXPECT_EQ(document.model("  GPT-4O-MINI-2024-07-18\n")->id, "openai/gpt-4o-mini");
    EXPECT_EQ(document.model("Ollama/Llama3.2")->id, "ollama/llama3.2");
    EXPECT_EQ(document.model("tanuforge-auto")->id, "tanuforge/auto");
    EXPECT_EQ(document.model("auto")->id, "tanuforge/auto"); // the alias comes first
    // A name that is blank after trimming finds no model, just like an unknown one.
    EXPECT_EQ(document.model(" \n"), nullptr);
    EXPECT_EQ(document.model("unknown"), nullptr);

    auto ids = [](const std::vector<tanu::kit::TanuAIModelSpec>& models) {
        std::vector<std::string> out;
        for (const auto& m : models)
            out.push_back(m.id);
        return out;
    };
    // An empty provider filter means no filter, so it returns the fixture's six models and the
    // added twin.
    EXPECT_EQ(document.modelsMatching(std::string(), std::nullopt, std::nullopt, false, false).size(), 7u);
    EXPECT_EQ(ids(document.modelsMatching("OLLAMA", "Local", std::nullopt, false, false)),
              (std::vector<std::string>{"ollama/llama3.2", "ollama/qwen2.5:7b"}));
    // Unlike the provider and deployment filters, this one is case-sensitive: "coding" finds a
    // model and "Coding" finds none.
    EXPECT_EQ(ids(document.modelsMatching(std::nullopt, std::nullopt, "coding", true, false)),
              (std::vector<std::string>{"ollama/qwen2.5:7b"}));
    EXPECT_TRUE(document.modelsMatching(std::nullopt, std::nullopt, "Coding", false, false).empty());
    // Results keep the order of the document, which is why the appended twin comes last.
    EXPECT_EQ(ids(document.modelsMatching(std::nullopt, "cloud", std::nullopt, true, true)),
              (std::vector<std::string>{"openai/gpt-4o-mini", "openai/gpt-4o", "tanuforge/auto", "auto"}));
}

TEST(TanuAIModelCatalogDocumentTest, BilingualTextsAndLocalProviders)
{
    // The first member is the Turkish text and the second the English one. An empty text gives way
    // to the other language in either direction.
    TanuAILocalizedText text{"", "English"};
    EXPECT_EQ(text.resolved(TanuLanguage::tr), "English");
    EXPECT_EQ((TanuAILocalizedText{"Türkçe", ""}).resolved(TanuLanguage::de), "Türkçe");
    // Only an empty text counts as absent; a single space is a value and is returned as it is.
    EXPECT_EQ((TanuAILocalizedText{" ", "English"}).resolved(TanuLanguage::tr), " ");
    EXPECT_EQ((TanuAILocalizedList{{}, {"a"}}).resolved(TanuLanguage::tr), std::vector<std::string>{"a"});
    auto document = fixture();
    // The deployment is compared without regard to case but is not trimmed, so "local " with its
    // trailing space does not count as local.
    auto local = document.providers[0];
    local.deployment = "LOCAL";
    EXPECT_TRUE(local.isLocal());
    local.deployment = "local ";
    EXPECT_FALSE(local.isLocal());
}

} // namespace
