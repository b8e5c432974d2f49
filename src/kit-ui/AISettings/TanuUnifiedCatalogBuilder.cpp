/*
 * Builds the list in three passes over shared lookup data: built-in managed entries, then
 * discovered local models without a catalog match, then the catalog document. A set of lower-cased
 * keys runs through the passes, so a model claimed by an earlier pass is skipped by a later one.
 * The catalog pass also looks each model up among the discovered ones to learn whether it is
 * installed and how large it is. The passes only append; the final order comes from the priority
 * given to each row and one stable sort at the end.
 */
#include "TanuUnifiedCatalogBuilder.h"

#include "kit/Cloud/Catalog/TanuHostMemory.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace tanu::kit::ui {

namespace unicode = platform::unicode;

namespace {

// Text, tags and order of a managed row come from here. The context window, vision and reasoning
// values are fallbacks, used only when the catalog document doesn't list the model.
struct ManagedEntry {
    const char* apiId;
    const char* nameEN;
    const char* nameTR;
    bool isAuto;
    std::int64_t contextWindow;
    bool vision;
    bool reasoning;
    const char* summaryEN;
    const char* summaryTR;
    std::vector<std::string> tags;
    std::int64_t order;
};

const std::vector<ManagedEntry>& managedEntries()
{
    // Built once, on the first call, and shared by later calls, so the returned reference stays
    // valid.
    static const std::vector<ManagedEntry> entries{
        {"tanuforge-auto",
         "Tanuforge Auto (Smart Cost Router)",
         "Tanuforge Auto (Akıllı Maliyet Yönlendirici)",
         true,
         200000,
         true,
         true,
         "Automatically routes each prompt to the best price/quality model on your shared Tanuforge Credits.",
         "Her istemi görev zorluğuna göre en verimli fiyat/kalite modeline otomatik yönlendirir.",
         {"tanuforge", "auto", "router", "smart", "credits", "recommended"},
         0},
        {"tanuforge-agent-pro",
         "Tanuforge Agent Pro",
         "Tanuforge Agent Pro",
         false,
         200000,
         true,
         true,
         "High-capability managed model for complex reasoning, coding, and multi-step agent tasks.",
         "Karmaşık akıl yürütme, kodlama ve çok adımlı ajan görevleri için üst seviye yönetilen model.",
         {"tanuforge", "agent", "pro", "coding", "vision", "tools"},
         1},
        {"tanuforge-doc-fast",
         "Tanuforge Doc Fast",
         "Tanuforge Doc Fast",
         false,
         128000,
         true,
         false,
         "Ultra-fast, low-cost managed model tuned for summaries, translations, email drafts, and documents.",
         "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model.",
         {"tanuforge", "fast", "doc", "summary", "cheap"},
         2},
    };
    return entries;
}

// Keys are folded here both when stored and when looked up; a key that skipped this step would
// miss its match whenever the case differs.
std::string lower(std::string_view text)
{
    return unicode::lowercased(text);
}

// base + order without overflow: a huge sort order stays at the far end.
std::int64_t priority(std::int64_t base, std::int64_t order)
{
    using L = std::numeric_limits<std::int64_t>;
    // The limit is tested by subtraction because signed overflow in the sum itself would be
    // undefined. With base 100 and the largest order, max - order is 0, which is below 100, so the
    // result is pinned to max.
    if (order > 0 && base > L::max() - order)
        return L::max();
    if (order < 0 && base < L::min() - order)
        return L::min();
    return base + order;
}

// A null listed model means the catalog doesn't know this entry; the row is then filled from the
// entry alone.
TanuUnifiedModelRowItem managedRow(const ManagedEntry& entry, const TanuAIModelSpec* listed, TanuLanguage language)
{
    TanuUnifiedModelRowItem row;
    row.id = std::string("tanuforge/") + entry.apiId;
    row.apiModelId = entry.apiId;
    row.displayName = entry.isAuto ? tanuText(entry.nameEN, entry.nameTR, language) : std::string(entry.nameEN);
    row.providerId = "tanuforge";
    row.vendor = "Tanuforge";
    row.isTanuforgeManaged = true;
    row.isManagedAutoRouter = entry.isAuto;
    row.contextWindow = listed ? listed->contextWindow : entry.contextWindow;
    // The router row carries no price even when the catalog lists one; other managed rows have a
    // price only through the catalog.
    if (!entry.isAuto && listed)
        row.pricing = listed->pricing;
    row.ramFit = TanuAIRamFit::cloud;
    row.supportsVision = listed ? listed->capabilities.vision : entry.vision;
    row.supportsReasoning = listed ? listed->capabilities.reasoning : entry.reasoning;
    // The entry has no field for tools, so an unlisted managed model counts as supporting them.
    row.supportsTools = listed ? listed->capabilities.toolCalling : true;
    row.summaryText = tanuText(entry.summaryEN, entry.summaryTR, language);
    row.tags = entry.tags;
    row.sortPriority = entry.order;
    return row;
}

// Fills a row from what the local server reported. The context window stays 0, meaning not known,
// and there are no memory figures, so the fit is set to comfortable and not computed from the
// host's memory.
TanuUnifiedModelRowItem uncataloguedRow(const TanuAIDiscoveredLocalModel& model, std::size_t position,
                                        TanuLanguage language)
{
    TanuUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    const bool isOllama = model.providerId == "ollama";
    row.vendor = isOllama ? "Ollama" : "LM Studio";
    row.isLocal = true;
    row.isInstalledLocally = true;
    row.localSizeBytes = model.sizeBytes;
    row.ramFit = TanuAIRamFit::comfortable;
    row.supportsTools = true;
    row.summaryText =
        tanuText("Installed locally on this computer (" + model.providerId + "). 100% offline.",
                 "Bu bilgisayarda yerel olarak kurulu (" + model.providerId + "). %100 çevrimdışı.", language);
    row.tags = {"local", "installed", model.providerId};
    // Follows the managed rows, which use 0 to 2, and keeps the order of discovery: position 0
    // gives 10, position 3 gives 13.
    row.sortPriority = priority(10, static_cast<std::int64_t>(position));
    if (isOllama)
        row.ollamaTag = model.apiModelId;
    return row;
}

} // namespace

std::vector<TanuUnifiedModelRowItem>
TanuUnifiedCatalogBuilder::buildRows(const TanuAIModelCatalogDocument& document,
                                     const std::vector<TanuAIDiscoveredLocalModel>& discoveredLocal,
                                     TanuLanguage language)
{
    return buildRows(document, discoveredLocal, language, TanuHostMemory::ramGB());
}

std::vector<TanuUnifiedModelRowItem>
TanuUnifiedCatalogBuilder::buildRows(const TanuAIModelCatalogDocument& document,
                                     const std::vector<TanuAIDiscoveredLocalModel>& discoveredLocal,
                                     TanuLanguage language, double hostRamGB)
{
    std::vector<TanuUnifiedModelRowItem> rows;
    std::set<std::string> seen;

    for (const auto& entry : managedEntries()) {
        rows.push_back(managedRow(entry, document.model(entry.apiId), language));
        // The bare id is the key the catalog pass tests for managed models, so a catalog entry for
        // one of these adds no second row.
        seen.insert(lower(entry.apiId));
        seen.insert(lower(std::string("tanuforge/") + entry.apiId));
    }

    // The maps point into discoveredLocal, which must stay unchanged while they are in use. When
    // two models share a key, the later one replaces the earlier.
    std::map<std::string, const TanuAIDiscoveredLocalModel*> byCatalogId, byTag;
    for (const auto& model : discoveredLocal) {
        if (model.catalogMatch)
            byCatalogId[lower(model.catalogMatch->id)] = &model;
        byTag[lower(model.providerId) + ":" + lower(model.apiModelId)] = &model;
        // The key without a provider serves the lookup by Ollama tag in the catalog pass.
        byTag[lower(model.apiModelId)] = &model;
    }

    // The index counts skipped models too, so priorities can have gaps: if the first model has a
    // catalog match, the second still gets 11.
    for (std::size_t i = 0; i < discoveredLocal.size(); ++i) {
        const auto& model = discoveredLocal[i];
        // A matched model is left to the catalog pass, which finds it through byCatalogId; a row
        // here would show it twice.
        if (model.catalogMatch)
            continue;
        if (!seen.insert(lower(model.providerId) + ":" + lower(model.apiModelId)).second)
            continue;
        rows.push_back(uncataloguedRow(model, i, language));
    }

    // Uses find because operator[] would insert an empty entry for each missing key.
    auto find = [](const std::map<std::string, const TanuAIDiscoveredLocalModel*>& map,
                   const std::string& key) -> const TanuAIDiscoveredLocalModel* {
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    };
    for (const auto& m : document.models) {
        const bool managed = unicode::equalsCaseInsensitive(m.providerId, "tanuforge");
        // Only managed models already listed are dropped here; a further managed model in the
        // catalog still gets its own row below.
        if (managed && seen.count(lower(m.apiModelId)))
            continue;
        const std::string key = lower(m.providerId) + ":" + lower(m.apiModelId);
        // Drops repeats within the catalog, and also a catalog model whose provider and API id
        // already belong to an unmatched local row.
        if (!seen.insert(key).second)
            continue;
        // Lookups run from the most specific to the loosest: the match made at discovery, then the
        // same provider and API id, then the Ollama tag alone.
        const TanuAIDiscoveredLocalModel* local = find(byCatalogId, lower(m.id));
        if (!local)
            local = find(byTag, key);
        if (!local && m.localSpecs && m.localSpecs->ollamaTag)
            local = find(byTag, lower(*m.localSpecs->ollamaTag));
        const bool isLocal = lower(m.deployment) == "local";
        // Installed models start at 20, other non-local ones at 100 and local ones not yet
        // installed at 200. A sort order of 5 thus gives 25, 105 or 205; an order of 80 or more
        // lifts an installed model into the next band.
        const std::int64_t base = local ? 20 : isLocal ? 200 : 100;

        TanuUnifiedModelRowItem row;
        row.id = m.id;
        row.apiModelId = m.apiModelId;
        row.displayName = m.displayName;
        row.providerId = m.providerId;
        row.vendor = m.vendor;
        row.isTanuforgeManaged = managed;
        // Taken from the catalog's deployment, not from the lookup, so the local and installed
        // filters can give different answers for one row.
        row.isLocal = isLocal;
        row.isInstalledLocally = local != nullptr;
        row.contextWindow = m.contextWindow;
        row.pricing = m.pricing;
        if (m.localSpecs) {
            row.minRamGb = m.localSpecs->minRamGb;
            row.recommendedRamGb = m.localSpecs->recommendedRamGb;
            row.ollamaTag = m.localSpecs->ollamaTag;
        }
        if (local)
            row.localSizeBytes = local->sizeBytes;
        row.ramFit = m.ramFit(hostRamGB);
        row.supportsVision = m.capabilities.vision;
        row.supportsReasoning = m.capabilities.reasoning;
        row.supportsTools = m.capabilities.toolCalling;
        row.summaryText = m.summary.resolved(language);
        row.tags = m.tags;
        // The family joins the tags so that a search for it finds the row.
        row.tags.push_back(m.family);
        row.sortPriority = priority(base, m.sortOrder);
        rows.push_back(std::move(row));
    }

    // Rows equal in both priority and name keep the order in which the passes added them.
    std::stable_sort(rows.begin(), rows.end(), [](const TanuUnifiedModelRowItem& a, const TanuUnifiedModelRowItem& b) {
        if (a.sortPriority != b.sortPriority)
            return a.sortPriority < b.sortPriority;
        return unicode::localizedCaseInsensitiveCompare(a.displayName, b.displayName) < 0;
    });
    return rows;
}

} // namespace tanu::kit::ui
