/*
 * Checks the logic behind the model picker without any window: the chips shown on a row, the
 * setting written when a row is picked, and the quick picks offered on top. Rows are either filled
 * in by hand, to reach one rule at a time, or built by TanuUnifiedCatalogBuilder from small sample
 * catalogs. The quick picks refer to rows by index, so a list of picks belongs to the exact row
 * list it was resolved from. Expected texts are checked in English and Turkish, with the language
 * passed in at each call.
 */
#include "kit-ui/AISettings/TanuAIModelSelection.h"
#include "kit-ui/AISettings/TanuAIModelRowChips.h"
#include "kit-ui/AISettings/TanuUnifiedCatalogBuilder.h"

#include "AICatalogSamples.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using namespace tanu::test;

namespace {

// With priced false the row has no pricing at all, which is a different case from pricing whose
// two prices are unset: the first reads "Credits / API", the second "Free".
TanuUnifiedModelRowItem cloudRow(std::optional<double> in, std::optional<double> out, bool priced = true)
{
    TanuUnifiedModelRowItem r;
    r.id = "x/y";
    if (priced) {
        r.pricing = TanuAIModelPricing{};
        r.pricing->inputPer1M = in;
        r.pricing->outputPer1M = out;
    }
    return r;
}

// Asks the account manager for the gateway's base instead of writing it out, so the expected
// endpoints follow whatever it resolves to when given no override.
std::string gatewayChat()
{
    return TanuCreditsAccountManager::resolvedGatewayURL(std::nullopt) + "/v1/ai/chat/completions";
}

} // namespace

TEST(TanuAIModelSelectionTest, PriceTiersAndChips)
{
    struct Case {
        std::optional<double> in, out;
        const char* en;
        const char* tr;
    };
    // The tier follows the input price, and an upper bound belongs to its tier: 0.35 is still
    // "Very Economical" and 0.36 is not, 4.0 is "Standard" and 4.01 "Premium". The output price
    // serves to tell free from paid: 0 in and 0.6 out is not "Free", and a missing input price
    // with 3 out is treated like an input of 0.
    const Case cases[] = {
        {0.35, 1, "Very Economical", "Çok Ekonomik"},
        {0.36, 1, "Economical", "Ekonomik"},
        {1.25, 1, "Economical", "Ekonomik"},
        {4.0, 1, "Standard", "Standart"},
        {4.01, 1, "Premium", "Üst Düzey"},
        {std::nullopt, std::nullopt, "Free", "Ücretsiz"},
        {0, 0, "Free", "Ücretsiz"},
        {0, 0.6, "Very Economical", "Çok Ekonomik"},
        {std::nullopt, 3, "Very Economical", "Çok Ekonomik"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TanuAIModelRowChips::priceTier(cloudRow(c.in, c.out), TanuLanguage::en),
                  (TanuAIModelChip{c.en, "textSecondary"}));
        EXPECT_EQ(TanuAIModelRowChips::priceTier(cloudRow(c.in, c.out), TanuLanguage::tr).text, c.tr);
    }
    EXPECT_EQ(TanuAIModelRowChips::priceTier(cloudRow({}, {}, false), TanuLanguage::en).text, "Credits / API");
    // Prices of 9 would make an ordinary row "Premium", so this and the local row below show that
    // the flags are looked at before the prices.
    auto router = cloudRow(9, 9);
    router.isManagedAutoRouter = true;
    EXPECT_EQ(TanuAIModelRowChips::priceTier(router, TanuLanguage::en).text, "Smart · Economical");
    auto local = cloudRow(9, 9);
    local.isLocal = true;
    EXPECT_EQ(TanuAIModelRowChips::priceTier(local, TanuLanguage::tr),
              (TanuAIModelChip{"Ücretsiz · Yerel", "success"}));

    // Memory: minimum rounded half away from zero, coloured by fit; else the size on disk.
    local.minRamGb = 7.5;
    local.ramFit = TanuAIRamFit::tight;
    EXPECT_EQ(TanuAIModelRowChips::memoryChip(local), (TanuAIModelChip{"8+ GB RAM", "warning"}));
    // 2.5 is the telling value: rounding half to even would give 2, while 7.5 gives 8 under both
    // rules.
    local.minRamGb = 2.5;
    local.ramFit = TanuAIRamFit::exceeds;
    EXPECT_EQ(TanuAIModelRowChips::memoryChip(local), (TanuAIModelChip{"3+ GB RAM", "danger"}));
    // A minimum of 0 counts as unknown, so the size on disk is used. It is shown in binary
    // gigabytes: 4100000000 / 1073741824 is about 3.82, hence "3.8 GB". ramFit is still exceeds
    // here, yet the chip is "success", since the fit colours just the minimum.
    local.minRamGb = 0;
    local.localSizeBytes = 4100000000;
    EXPECT_EQ(TanuAIModelRowChips::memoryChip(local), (TanuAIModelChip{"3.8 GB", "success"}));
    local.localSizeBytes = 0;
    EXPECT_EQ(TanuAIModelRowChips::memoryChip(local), std::nullopt);
    // Far beyond the range of a 64-bit integer, where a plain conversion would be undefined. The
    // size is still 0, so the chip can come from the minimum alone.
    local.minRamGb = 1e300; // must not fail
    EXPECT_TRUE(TanuAIModelRowChips::memoryChip(local));

    auto caps = cloudRow(1, 1);
    EXPECT_EQ(TanuAIModelRowChips::capabilityChip(caps, TanuLanguage::en), std::nullopt);
    // Deep thinking brings the accent colour, alone or together with vision; vision alone stays
    // "textSecondary".
    caps.supportsReasoning = true;
    EXPECT_EQ(TanuAIModelRowChips::capabilityChip(caps, TanuLanguage::tr),
              (TanuAIModelChip{"Derin Düşünme", "accent"}));
    caps.supportsVision = true;
    EXPECT_EQ(TanuAIModelRowChips::capabilityChip(caps, TanuLanguage::en),
              (TanuAIModelChip{"Vision & Deep Thinking", "accent"}));
    caps.supportsReasoning = false;
    EXPECT_EQ(TanuAIModelRowChips::capabilityChip(caps, TanuLanguage::en),
              (TanuAIModelChip{"Vision", "textSecondary"}));
}

TEST(TanuAIModelSelectionTest, ApplyingARowWritesTheWholeSetting)
{
    auto doc = catalog({});
    // A provider of another format, and one whose base ends in a slash.
    auto raw = fullCatalogJson();
    // The expected endpoint for openai has a single slash before "chat/completions", so the one at
    // the end of this base must not be doubled.
    for (auto& p : raw["providers"].asArray()) {
        if (p["id"].asString() == "openai")
            p.set("defaultBaseUrl", "https://api.example.test/v1/");
    }
    raw.set("models", tanu::platform::Json::array());
    auto& providers = raw["providers"].asArray();
    // Copied by value, because push_back may move the array's elements and would leave a reference
    // to the front one dangling. Apart from id and apiFormat the new provider equals the front
    // one.
    auto anthropic = providers.front();
    anthropic.set("id", "anthropic");
    anthropic.set("apiFormat", "OpenAI-Compatible");
    providers.push_back(anthropic);
    doc = TanuAIModelCatalogDocument::decode(raw.dump());

    auto make = [](std::string id, std::string provider, std::string api, bool local, bool managed = false) {
        TanuUnifiedModelRowItem r;
        r.id = std::move(id);
        r.providerId = std::move(provider);
        r.apiModelId = std::move(api);
        r.isLocal = local;
        r.isTanuforgeManaged = managed;
        return r;
    };
    const auto ollamaConfig = TanuAIConfig::make(TanuAIProvider::ollamaLocal);
    const auto creditsConfig = TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, gatewayChat(), "tanuforge-auto");
    // The tag and the API model id differ on purpose: the expected model is the tag, and the
    // "ollama/p" row without a tag falls back to its API id. "Ollama" and "OLLAMA" show that the
    // provider id is compared without regard to case.
    auto tagged = make("ollama/q", "Ollama", "q-api", true);
    tagged.ollamaTag = "qwen3:8b";
    struct Case {
        TanuUnifiedModelRowItem row;
        TanuAIConfig current;
        TanuAIConfig expected;
    };
    // The managed row is also flagged local and still goes to the gateway, so that flag is decided
    // first. Local rows of a provider other than Ollama share one local endpoint, and a cloud
    // provider the catalog does not know gets the public one. The current setting matters for
    // "openai/gpt", which appears twice: on credits it stays with the gateway and sends the full
    // row id, otherwise it goes to the provider with "gpt".
    const Case cases[] = {
        {make("tanuforge/x", "tanuforge", "x", true, true), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, gatewayChat(), "x")},
        {tagged, creditsConfig,
         TanuAIConfig::make(TanuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b")},
        {make("ollama/p", "OLLAMA", "p", true), creditsConfig,
         TanuAIConfig::make(TanuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "p")},
        {make("lmstudio/phi", "lmstudio", "phi", true), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "phi")},
        {make("jan/phi", "jan", "phi", true), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "phi")},
        {make("openai/gpt", "openai", "gpt", false), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::openAI, "https://api.example.test/v1/chat/completions", "gpt")},
        {make("anthropic/c", "anthropic", "c", false), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "c")},
        {make("mystery/m", "mystery", "m", false), ollamaConfig,
         TanuAIConfig::make(TanuAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "m")},
        {make("openai/gpt", "openai", "gpt", false), creditsConfig,
         TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, gatewayChat(), "openai/gpt")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TanuAIModelSelection::applyModelSelection(c.row, c.current, doc), c.expected) << c.row.id;
        // The row picked is the row marked, whatever the provider.
        EXPECT_TRUE(TanuAIModelSelection::isRowSelected(c.row, c.expected.model)) << c.row.id;
    }
    // Case and surrounding white space are ignored, but the whole id has to match: "gpt" does not
    // select "gpt-x".
    EXPECT_TRUE(TanuAIModelSelection::isRowSelected(make("a/b", "a", "Gpt-X", false), "  gPT-x \n"));
    EXPECT_FALSE(TanuAIModelSelection::isRowSelected(make("a/b", "a", "gpt-x", false), "gpt"));

    EXPECT_EQ(TanuAIModelSelection::providerDefaults(TanuAIProvider::openAI),
              TanuAIConfig::make(TanuAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-4o-mini"));
    EXPECT_EQ(TanuAIModelSelection::providerDefaults(TanuAIProvider::tanuforgeCredits).model, "tanuforge-auto");
    using C = TanuAIModelFilterCategory;
    // The flag tells whether a local model is installed; it moves Ollama to the installed chip and
    // changes nothing for the other two providers.
    EXPECT_EQ(TanuAIModelSelection::categoryForProvider(TanuAIProvider::ollamaLocal, false), C::local);
    EXPECT_EQ(TanuAIModelSelection::categoryForProvider(TanuAIProvider::ollamaLocal, true), C::installed);
    EXPECT_EQ(TanuAIModelSelection::categoryForProvider(TanuAIProvider::openAI, true), C::cloud);
    EXPECT_EQ(TanuAIModelSelection::categoryForProvider(TanuAIProvider::tanuforgeCredits, true), C::tanuforge);
}

TEST(TanuAIModelSelectionTest, QuickPicksAndTheActiveName)
{
    using K = TanuAIQuickPick::Kind;
    auto kinds = [](const std::vector<TanuAIQuickPick>& picks) {
        std::vector<K> out;
        for (const auto& p : picks)
            out.push_back(p.kind);
        return out;
    };
    // Only the gateway: only the Auto tile.
    auto rows = TanuUnifiedCatalogBuilder::buildRows(catalog({}), {}, TanuLanguage::en, 16);
    auto picks = TanuAIQuickPicks::resolve(rows, TanuLanguage::en);
    ASSERT_EQ(kinds(picks), std::vector<K>{K::automatic});
    EXPECT_EQ(rows[picks[0].rowIndex].displayName, "Tanuforge Auto (Smart Cost Router)");
    EXPECT_EQ(TanuAIModelSelection::activeName(rows, "tanuforge-auto"), "Tanuforge Auto (Smart Cost Router)");
    // A model that no row carries is returned untouched, spaces included, so the user sees what
    // was typed. An empty model gets a short name of its own, not the row's display name.
    EXPECT_EQ(TanuAIModelSelection::activeName(rows, "  custom "), "  custom ");
    EXPECT_EQ(TanuAIModelSelection::activeName(rows, ""), "Tanuforge Auto");

    // "A Flash" comes first both here and by name, so picking "Z Mini" as the fast model proves
    // that the order of candidates decides. The id "openai/best" says nothing about GPT-5, which
    // leaves its API model id as the way to find it.
    auto doc = catalog({
        {.id = "google/gemini-2.5-flash",
         .providerId = "google",
         .apiModelId = "gemini-2.5-flash",
         .displayName = "A Flash"},
        {.id = "openai/gpt-5-mini", .providerId = "openai", .apiModelId = "gpt-5-mini", .displayName = "Z Mini"},
        {.id = "openai/best", .providerId = "openai", .apiModelId = "OpenAI/GPT-5", .displayName = "Best"},
        {.id = "ollama/llama3.2",
         .providerId = "ollama",
         .apiModelId = "llama3.2",
         .displayName = "Llama",
         .deployment = "local"},
    });
    rows = TanuUnifiedCatalogBuilder::buildRows(doc, {}, TanuLanguage::tr, 16);
    picks = TanuAIQuickPicks::resolve(rows, TanuLanguage::tr);
    ASSERT_EQ(kinds(picks), (std::vector<K>{K::automatic, K::fast, K::capable, K::freeLocal}));
    EXPECT_EQ(rows[picks[1].rowIndex].id, "openai/gpt-5-mini") << "the first candidate wins over list order";
    EXPECT_EQ(rows[picks[2].rowIndex].id, "openai/best") << "found through its API model id, ignoring case";
    EXPECT_EQ(rows[picks[3].rowIndex].id, "ollama/llama3.2");
    EXPECT_EQ(picks[3].badge, "Çevrimdışı");
    EXPECT_EQ(picks[3].description, "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır.");
    EXPECT_EQ(picks[2].badgeRole, "accent");
    EXPECT_EQ(picks[1].badgeRole, "accentCyan");

    // Installed, the same row is ready; an installed LM Studio model comes first when it sorts first.
    rows = TanuUnifiedCatalogBuilder::buildRows(doc, {discovered("ollama", "llama3.2")}, TanuLanguage::en, 16);
    picks = TanuAIQuickPicks::resolve(rows, TanuLanguage::en);
    EXPECT_EQ(rows[picks[3].rowIndex].id, "ollama/llama3.2");
    EXPECT_EQ(picks[3].badge, "Ready Locally");
    rows = TanuUnifiedCatalogBuilder::buildRows(doc, {discovered("lmstudio", "phi"), discovered("ollama", "llama3.2")},
                                                TanuLanguage::en, 16);
    picks = TanuAIQuickPicks::resolve(rows, TanuLanguage::en);
    EXPECT_EQ(rows[picks[3].rowIndex].id, "lmstudio/phi");
}
