/*
 * Checks how buildRows turns a model catalog and the models discovered on this computer into one
 * sorted list, which also holds three gateway rows that need no catalog. The tests describe a
 * small catalog, pass it in with a language and usually a memory size in GB, and compare the row
 * ids in order before looking at single rows. That one comparison covers merging, dropped
 * duplicates and sorting together. The last test then runs the rows' own filter over such a list.
 * The host memory override is shared by the whole process, so the test that sets it must also
 * clear it.
 */
#include "kit-ui/AISettings/TanuUnifiedCatalogBuilder.h"

#include "AICatalogSamples.h"
#include "kit/Cloud/Catalog/TanuHostMemory.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using namespace tanu::test;

namespace {

// Keeps the order of the rows, so comparing the result with a literal list catches wrong sorting,
// extra rows and missing rows at once.
std::vector<std::string> ids(const std::vector<TanuUnifiedModelRowItem>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.id);
    return out;
}

// Returns a reference into the given vector, so pass a named list that outlives the result, not a
// temporary. An unknown id throws, which GoogleTest reports as a failure of the running test, so
// callers need no check. If an id occurred twice, the first row would be returned.
const TanuUnifiedModelRowItem& row(const std::vector<TanuUnifiedModelRowItem>& rows, const std::string& id)
{
    for (const auto& r : rows)
        if (r.id == id)
            return r;
    throw std::runtime_error("no row " + id);
}

} // namespace

// With nothing in the catalog and nothing discovered, the names, context sizes and flags checked
// here can only come from the builder itself.
TEST(TanuUnifiedCatalogBuilderTest, EmptyCatalogGivesTheThreeGatewayRows)
{
    // The ids must be the same in both languages; of the names checked, only the router's is
    // translated.
    for (auto language : {TanuLanguage::en, TanuLanguage::tr}) {
        auto rows = TanuUnifiedCatalogBuilder::buildRows(catalog({}), {}, language, 16);
        ASSERT_EQ(ids(rows), (std::vector<std::string>{"tanuforge/tanuforge-auto", "tanuforge/tanuforge-agent-pro",
                                                       "tanuforge/tanuforge-doc-fast"}));
        EXPECT_EQ(rows[0].displayName, language == TanuLanguage::tr ? "Tanuforge Auto (Akıllı Maliyet Yönlendirici)"
                                                                    : "Tanuforge Auto (Smart Cost Router)");
        EXPECT_EQ(rows[1].displayName, "Tanuforge Agent Pro");
        EXPECT_EQ(rows[0].contextWindow, 200000);
        EXPECT_EQ(rows[2].contextWindow, 128000);
        for (const auto& r : rows) {
            // The 16 GB passed in has no bearing on a model that runs in the cloud, and prices
            // stay empty because no catalog entry supplies them.
            EXPECT_EQ(r.ramFit, TanuAIRamFit::cloud);
            EXPECT_FALSE(r.pricing);
            EXPECT_TRUE(r.isTanuforgeManaged);
            EXPECT_TRUE(r.supportsTools);
        }
        EXPECT_TRUE(rows[0].isManagedAutoRouter);
        EXPECT_FALSE(rows[1].isManagedAutoRouter);
        EXPECT_FALSE(rows[2].supportsReasoning);
    }
}

TEST(TanuUnifiedCatalogBuilderTest, CatalogEntriesOfGatewayModels)
{
    // Each entry tries one rule: the first names a built-in model exactly, the second names the
    // router in capitals, and the third is a gateway model without a built-in row.
    auto doc = catalog({
        {.id = "tanuforge/doc",
         .providerId = "tanuforge",
         .apiModelId = "tanuforge-doc-fast",
         .displayName = "Other",
         .inputPer1M = 0.2,
         .outputPer1M = 0.4,
         .contextWindow = 64000},
        {.id = "tanuforge/auto",
         .providerId = "TANUFORGE",
         .apiModelId = "TANUFORGE-AUTO",
         .displayName = "Auto",
         .inputPer1M = 1,
         .outputPer1M = 2},
        {.id = "tanuforge/vision-lab",
         .providerId = "tanuforge",
         .apiModelId = "vision-lab",
         .displayName = "Vision Lab",
         .vision = true},
    });
    auto rows = TanuUnifiedCatalogBuilder::buildRows(doc, {}, TanuLanguage::en, 16);
    ASSERT_EQ(rows.size(), 4u) << "the capitalised router entry makes no second row";
    // The row id is made of provider and model id, not taken from the entry, whose own id is
    // tanuforge/doc.
    const auto& fast = row(rows, "tanuforge/tanuforge-doc-fast");
    // The entry's context size replaces the built-in 128000 and its prices are taken over, but its
    // name "Other" is not: the built-in name stays.
    EXPECT_EQ(fast.contextWindow, 64000);
    // Has to be an ASSERT, since the next check dereferences the prices.
    ASSERT_TRUE(fast.pricing);
    EXPECT_EQ(fast.pricing->inputPer1M, 0.2);
    EXPECT_FALSE(fast.supportsVision) << "the catalog's capability wins";
    EXPECT_EQ(fast.displayName, "Tanuforge Doc Fast");
    EXPECT_EQ(fast.tags.front(), "tanuforge");
    // The router never shows prices, whatever its catalog entry says.
    EXPECT_FALSE(rows[0].pricing);
    // The provider alone makes this row managed, while the router flag stays with the router
    // model. Its priority of 100 is the level of ordinary cloud models, so it sorts after the
    // built-in rows.
    const auto& lab = row(rows, "tanuforge/vision-lab");
    EXPECT_TRUE(lab.isTanuforgeManaged);
    EXPECT_FALSE(lab.isManagedAutoRouter);
    EXPECT_EQ(lab.sortPriority, 100);
}

TEST(TanuUnifiedCatalogBuilderTest, LocalModelsMergeWithTheCatalog)
{
    // The entries cover a local model found through its match, one found through its tag, one that
    // is not installed, a cloud model, and a repeat of that cloud model which differs only in case
    // and must give no row.
    auto doc = catalog({
        {.id = "ollama/llama3.2",
         .providerId = "ollama",
         .apiModelId = "llama3.2",
         .displayName = "Llama 3.2",
         .deployment = "local",
         .sortOrder = 5,
         .minRamGb = 8,
         .ollamaTag = "llama3.2"},
        {.id = "ollama/qwen",
         .providerId = "ollama",
         .apiModelId = "qwen-big",
         .displayName = "Qwen",
         .deployment = "local",
         .sortOrder = 7,
         .minRamGb = 40,
         .ollamaTag = "qwen3:8b"},
        {.id = "ollama/gemma",
         .providerId = "ollama",
         .apiModelId = "gemma",
         .displayName = "Gemma",
         .deployment = "LOCAL",
         .sortOrder = 1},
        {.id = "openai/gpt-4o",
         .providerId = "openai",
         .apiModelId = "gpt-4o",
         .displayName = "GPT-4o",
         .sortOrder = 1},
        {.id = "openai/dupe", .providerId = "OpenAI", .apiModelId = "GPT-4O", .displayName = "Duplicate"},
    });
    // Only this model carries a catalog match. Its name has the suffix ":latest", so the link to
    // the entry rests on the match and not on equal names, and it gets no row of its own.
    auto matched = discovered("ollama", "llama3.2:latest", 2000000000, doc.models[0]);
    auto byTag = discovered("ollama", "qwen3:8b", 5000000000);
    auto stray = discovered("ollama", "mistral", 4100000000);
    auto studio = discovered("lmstudio", "phi-4");
    // The same model as stray in other letter case: the first one found keeps the row and this one
    // is dropped.
    auto again = discovered("OLLAMA", "MISTRAL");
    auto rows = TanuUnifiedCatalogBuilder::buildRows(doc, {matched, byTag, stray, studio, again}, TanuLanguage::en, 16);
    // The order after the gateway rows follows the priorities: discovered models without a match
    // from 10 up, installed catalog entries from 20, cloud models from 100, and local models that
    // are not installed from 200. Within a group the place or the sortOrder is added.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"tanuforge/tanuforge-auto", "tanuforge/tanuforge-agent-pro",
                                                   "tanuforge/tanuforge-doc-fast", "ollama/qwen3:8b", "ollama/mistral",
                                                   "lmstudio/phi-4", "ollama/llama3.2", "ollama/qwen", "openai/gpt-4o",
                                                   "ollama/gemma"}));

    const auto& mistral = row(rows, "ollama/mistral");
    EXPECT_EQ(mistral.vendor, "Ollama");
    EXPECT_EQ(mistral.ollamaTag, "mistral");
    EXPECT_EQ(mistral.tags, (std::vector<std::string>{"local", "installed", "ollama"}));
    EXPECT_EQ(mistral.summaryText, "Installed locally on this computer (ollama). 100% offline.");
    EXPECT_EQ(mistral.sortPriority, 12) << "10 + its place among all discovered models";
    EXPECT_EQ(mistral.localSizeBytes, 4100000000);
    EXPECT_EQ(mistral.ramFit, TanuAIRamFit::comfortable);
    const auto& phi = row(rows, "lmstudio/phi-4");
    EXPECT_EQ(phi.vendor, "LM Studio");
    // The Ollama tag belongs to models of that provider only, so an LM Studio row has none.
    EXPECT_FALSE(phi.ollamaTag);
    EXPECT_FALSE(phi.localSizeBytes);
    // Index 3 is the first place after the three gateway rows, and studio is the only model
    // discovered in this call.
    EXPECT_EQ(TanuUnifiedCatalogBuilder::buildRows(doc, {studio}, TanuLanguage::tr, 16)[3].summaryText,
              "Bu bilgisayarda yerel olarak kurulu (lmstudio). %100 çevrimdışı.");

    const auto& llama = row(rows, "ollama/llama3.2");
    EXPECT_TRUE(llama.isInstalledLocally) << "through the catalog match";
    // 20 for an installed catalog entry plus its sortOrder of 5.
    EXPECT_EQ(llama.sortPriority, 25);
    EXPECT_EQ(llama.localSizeBytes, 2000000000);
    EXPECT_EQ(llama.ramFit, TanuAIRamFit::comfortable);
    const auto& qwen = row(rows, "ollama/qwen");
    EXPECT_TRUE(qwen.isInstalledLocally) << "through its Ollama tag (the unmatched model keeps its own row)";
    // Being installed does not improve the fit: the entry asks for 40 GB and the machine has 16.
    EXPECT_EQ(qwen.ramFit, TanuAIRamFit::exceeds);
    EXPECT_EQ(qwen.minRamGb, 40);
    const auto& gemma = row(rows, "ollama/gemma");
    // The deployment is written "LOCAL" in the catalog, so it has to be read without regard to
    // case.
    EXPECT_TRUE(gemma.isLocal);
    EXPECT_FALSE(gemma.isInstalledLocally);
    EXPECT_EQ(gemma.sortPriority, 201) << "after every cloud model of the same order";
    EXPECT_EQ(row(rows, "openai/gpt-4o").tags.back(), "llama") << "the family is a search word";
}

TEST(TanuUnifiedCatalogBuilderTest, MemoryOfThisMachineAndNameOrder)
{
    // 17179869184 bytes are 16 GiB: a model needing 16 fits exactly, one needing 17 does not.
    TanuHostMemory::override([] { return 17179869184.0 / 1073741824.0; });
    auto doc = catalog({
        {.id = "a/big",
         .providerId = "ollama",
         .apiModelId = "big",
         .displayName = "big",
         .deployment = "local",
         .minRamGb = 17},
        {.id = "b/Beta", .providerId = "x", .apiModelId = "beta", .displayName = "Beta"},
        {.id = "c/alpha", .providerId = "x", .apiModelId = "alpha", .displayName = "alpha"},
        {.id = "d/ALPHA", .providerId = "y", .apiModelId = "alpha", .displayName = "ALPHA"},
        {.id = "e/huge",
         .providerId = "x",
         .apiModelId = "huge",
         .displayName = "Huge",
         .sortOrder = std::numeric_limits<std::int64_t>::max()},
    });
    // No memory size is passed here, so the builder falls back to the overridden host memory of 16
    // GB.
    auto rows = TanuUnifiedCatalogBuilder::buildRows(doc, {}, TanuLanguage::en);
    // Cleared as soon as the rows exist, because the override would otherwise reach later tests in
    // the same process. The rows already hold their result.
    TanuHostMemory::override({});
    // Three entries share a priority, so their names decide, ignoring case: both alphas come
    // before Beta. The local model that is not installed follows at the 200 level, and the largest
    // sortOrder ends up last.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"tanuforge/tanuforge-auto", "tanuforge/tanuforge-agent-pro",
                                                   "tanuforge/tanuforge-doc-fast", "c/alpha", "d/ALPHA", "b/Beta",
                                                   "a/big", "e/huge"}));
    EXPECT_EQ(row(rows, "a/big").ramFit, TanuAIRamFit::exceeds);
    // Adding the cloud base of 100 to the largest int64 would overflow, so the sum has to stop at
    // the maximum. A wrapped value would be negative and put the row first.
    EXPECT_EQ(row(rows, "e/huge").sortPriority, std::numeric_limits<std::int64_t>::max());
}

TEST(TanuUnifiedCatalogBuilderTest, FilterCategoriesAndSearch)
{
    // "CLAUDE-like" is a tag on a model whose name does not contain the word, so a hit on that row
    // can only come from its tags.
    auto doc = catalog({
        {.id = "anthropic/claude",
         .providerId = "anthropic",
         .apiModelId = "claude-x",
         .displayName = "Claude X",
         .reasoning = true},
        {.id = "google/g",
         .providerId = "google",
         .apiModelId = "g-1",
         .displayName = "G One",
         .vision = true,
         .tags = {"CLAUDE-like"}},
        {.id = "ollama/l", .providerId = "ollama", .apiModelId = "l", .displayName = "Local L", .deployment = "local"},
        {.id = "ollama/m", .providerId = "ollama", .apiModelId = "m", .displayName = "Local M", .deployment = "local"},
    });
    // The discovered "m" has the same id as a catalog entry. One row is left, and it stands before
    // phi, at 10 against 11, which is the place of a discovered model.
    auto rows = TanuUnifiedCatalogBuilder::buildRows(doc, {discovered("ollama", "m"), discovered("lmstudio", "phi")},
                                                     TanuLanguage::en, 16);
    // Applies category and query together and keeps the list order, so the expectations below also
    // depend on the sorting.
    auto kept = [&](TanuAIModelFilterCategory category, const std::string& query) {
        std::vector<std::string> out;
        for (const auto& r : rows)
            if (r.matches(category, query))
                out.push_back(r.id);
        return out;
    };
    using C = TanuAIModelFilterCategory;
    using V = std::vector<std::string>;
    const std::string managed[] = {"tanuforge/tanuforge-auto", "tanuforge/tanuforge-agent-pro",
                                   "tanuforge/tanuforge-doc-fast"};
    // The query is trimmed before use, so one of blanks alone counts as empty and keeps every row.
    EXPECT_EQ(kept(C::all, " \n\t ").size(), rows.size());
    EXPECT_EQ(kept(C::all, "  CLAUDE \n"), (V{"anthropic/claude", "google/g"})) << "name in any case, or a tag";
    EXPECT_EQ(kept(C::cloud, ""), (V{managed[0], managed[1], managed[2], "anthropic/claude", "google/g"}));
    EXPECT_EQ(kept(C::local, ""), (V{"ollama/m", "lmstudio/phi", "ollama/l"}));
    EXPECT_EQ(kept(C::installed, ""), (V{"ollama/m", "lmstudio/phi"}));
    // Both conditions must hold: all three gateway rows are in this category, but only one has
    // "agent" in its searched text.
    EXPECT_EQ(kept(C::tanuforge, "agent"), (V{managed[1]}));
    EXPECT_EQ(kept(C::reasoning, "claude"), (V{"anthropic/claude"}));
    EXPECT_EQ(kept(C::vision, "claude"), (V{"google/g"}));
    EXPECT_EQ(kept(C::all, "anthropic/claude"), V{}) << "the id is not searched";
    // Split into words, the query would also find "Local M", which contains both "local" and "l".
    EXPECT_EQ(kept(C::all, "local l"), (V{"ollama/l"})) << "spaces are part of the query";

    // Raw values are matched exactly, capitals included, and an unknown one gives nullopt instead
    // of a default category.
    EXPECT_EQ(tanuAIModelFilterCategoryFromRawValue("cloud"), C::cloud);
    EXPECT_EQ(tanuAIModelFilterCategoryFromRawValue("Cloud"), std::nullopt);
    EXPECT_EQ(title(C::reasoning, TanuLanguage::tr), "Akıl Yürütme");
    EXPECT_EQ(title(C::tanuforge, TanuLanguage::tr), "Tanuforge");
    EXPECT_EQ(title(C::all, TanuLanguage::en), "All");
}
