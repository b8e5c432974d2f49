/*
 * Builds AI configurations from picked rows or providers, finds the row that a configured model
 * name stands for, and fills the quick pick tiles. It keeps no state: rows, catalog and current
 * configuration come in as arguments and the results are returned. Model names are compared in
 * lower case throughout, and row positions are valid only for the vector they were looked up in.
 */
#include "TanuAIModelSelection.h"

#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit::ui {

namespace unicode = platform::unicode;

namespace {

std::string gatewayChatURL()
{
    // The gateway address is resolved on each call, so a configuration holds the address that
    // applied when it was built.
    return TanuCreditsAccountManager::resolvedGatewayURL(std::nullopt) +
           std::string(TanuCloudAddresses::gatewayChatPath);
}

// Strips all slashes from both ends, so "host/v1//" becomes "host/v1" and text made only of
// slashes becomes empty. The callers append chatPath with no separator, so chatPath has to bring
// its own leading slash.
std::string withoutOuterSlashes(std::string_view text)
{
    while (!text.empty() && text.front() == '/')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

TanuAIConfig TanuAIModelSelection::applyModelSelection(const TanuUnifiedModelRowItem& row, const TanuAIConfig& current,
                                                       const TanuAIModelCatalogDocument& document)
{
    // The tests run from special to general. Managed rows leave first, then Ollama rows, then
    // other local rows, so the code after them deals only with cloud rows.
    if (row.isTanuforgeManaged)
        return TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, gatewayChatURL(), row.apiModelId);
    // The Ollama tag is preferred as the model name; the API model id stands in when the row has
    // none.
    if (row.isLocal && unicode::equalsCaseInsensitive(row.providerId, "ollama"))
        return TanuAIConfig::make(TanuAIProvider::ollamaLocal, std::string(TanuCloudAddresses::ollamaChatURL),
                                  row.ollamaTag ? *row.ollamaTag : row.apiModelId);
    // May be null when the catalog does not list the provider, so both uses below test it and have
    // a fixed endpoint to fall back on.
    const TanuAIProviderSpec* provider = document.provider(row.providerId);
    if (row.isLocal) {
        const std::string endpoint = provider ? withoutOuterSlashes(provider->defaultBaseUrl) + provider->chatPath
                                              : std::string("http://127.0.0.1:1234/v1/chat/completions");
        return TanuAIConfig::make(TanuAIProvider::openAI, endpoint, row.apiModelId);
    }
    // The gateway gets the row id here, not the API model id used for direct endpoints. This is
    // the only place where the current configuration affects the result.
    if (current.provider == TanuAIProvider::tanuforgeCredits)
        return TanuAIConfig::make(TanuAIProvider::tanuforgeCredits, gatewayChatURL(), row.id);
    // The catalog address is used only if the provider speaks the OpenAI format, since the
    // configuration is made for the openAI provider. Any other format, or an unknown provider,
    // gets the standard OpenAI address.
    const std::string endpoint = provider && provider->apiFormat == "openai-compatible"
                                     ? withoutOuterSlashes(provider->defaultBaseUrl) + provider->chatPath
                                     : std::string(TanuCloudAddresses::openAIChatCompletionsURL);
    return TanuAIConfig::make(TanuAIProvider::openAI, endpoint, row.apiModelId);
}

bool TanuAIModelSelection::isRowSelected(const TanuUnifiedModelRowItem& row, const std::string& configuredModel)
{
    // Only the configured text is trimmed, as it may be typed by hand; " GPT-5 " matches a row
    // whose id is "gpt-5". Row fields are compared with their spaces intact.
    const std::string model = unicode::lowercased(unicode::trimmed(configuredModel));
    return model == unicode::lowercased(row.apiModelId) || model == unicode::lowercased(row.id) ||
           (row.ollamaTag && model == unicode::lowercased(*row.ollamaTag));
}

TanuAIConfig TanuAIModelSelection::providerDefaults(TanuAIProvider provider)
{
    return TanuAIConfig::make(provider, defaultEndpoint(provider), std::string(defaultModel(provider)));
}

TanuAIModelFilterCategory TanuAIModelSelection::categoryForProvider(TanuAIProvider provider,
                                                                    bool hasDiscoveredLocalModels)
{
    switch (provider) {
    case TanuAIProvider::openAI:
        return TanuAIModelFilterCategory::cloud;
    case TanuAIProvider::tanuforgeCredits:
        return TanuAIModelFilterCategory::tanuforge;
    // Leaves the switch because the answer for Ollama depends on whether local models were found.
    case TanuAIProvider::ollamaLocal:
        break;
    }
    return hasDiscoveredLocalModels ? TanuAIModelFilterCategory::installed : TanuAIModelFilterCategory::local;
}

std::string TanuAIModelSelection::activeName(const std::vector<TanuUnifiedModelRowItem>& rows,
                                             const std::string& configuredModel)
{
    for (const auto& row : rows)
        if (isRowSelected(row, configuredModel))
            return row.displayName;
    return configuredModel.empty() ? std::string("Tanuforge Auto") : configuredModel;
}

std::optional<std::size_t> TanuAIQuickPicks::findRow(const std::vector<TanuUnifiedModelRowItem>& rows,
                                                     const std::vector<std::string>& candidates)
{
    // Candidates form the outer loop, so their order beats the row order. With candidates A, B and
    // rows B, A the result is 1, the position of A.
    for (const auto& candidate : candidates) {
        const std::string wanted = unicode::lowercased(candidate);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (unicode::lowercased(rows[i].id) == wanted || unicode::lowercased(rows[i].apiModelId) == wanted)
                return i;
    }
    return std::nullopt;
}

// Each tile is looked up on its own and left out when nothing matches, so the result has zero to
// four picks. Two tiles may point to the same row: without a Tanuforge Auto row, both Auto and
// Fast can land on "openai/gpt-5-mini".
std::vector<TanuAIQuickPick> TanuAIQuickPicks::resolve(const std::vector<TanuUnifiedModelRowItem>& rows,
                                                       TanuLanguage language)
{
    using K = TanuAIQuickPick::Kind;
    auto t = [&](const char* en, const char* tr) { return tanuText(en, tr, language); };
    std::vector<TanuAIQuickPick> picks;
    if (auto i = findRow(rows, {"tanuforge/tanuforge-auto", "tanuforge-auto", "openai/gpt-5-mini"}))
        picks.push_back({K::automatic, *i, t("Auto", "Otomatik"), t("Recommended", "Önerilen"), "success",
                         t("Picks fast models for simple tasks and strong models for complex ones.",
                           "Basit işlerde hızlı, zor işlerde güçlü modeli sizin yerinize kendi seçer.")});
    if (auto i = findRow(rows, {"openai/gpt-5-mini", "google/gemini-2.5-flash"}))
        picks.push_back({K::fast, *i, t("Fast & Economical", "Hızlı & Ekonomik"), t("Everyday", "Günlük"), "accentCyan",
                         t("Great for summaries, quick answers, and everyday tasks.",
                           "Özetleme, hızlı yanıtlar ve günlük kullanım için ideal.")});
    if (auto i = findRow(rows, {"anthropic/claude-sonnet-4-5", "openai/gpt-5", "google/gemini-2.5-pro"}))
        picks.push_back({K::capable, *i, t("Most Capable", "En Güçlü"), t("Detailed", "Detaylı"), "accent",
                         t("Best for deep analysis, coding, and complex multi-step work.",
                           "Detaylı analiz, kodlama ve karmaşık görevler için.")});
    // An installed local model, whichever comes first in the rows, wins over the named suggestions
    // below. The loop stops as soon as one is found.
    std::optional<std::size_t> local;
    for (std::size_t i = 0; i < rows.size() && !local; ++i)
        if (rows[i].isLocal && rows[i].isInstalledLocally)
            local = i;
    if (!local)
        local = findRow(rows, {"ollama/qwen3:8b", "ollama/llama3.2", "ollama/gemma3:12b"});
    if (local) {
        // Badge and description depend on the chosen row, because the fallback may pick a model
        // that is not installed yet.
        const bool installed = rows[*local].isInstalledLocally;
        picks.push_back({K::freeLocal, *local, t("Free (Local)", "Ücretsiz (Yerel)"),
                         installed ? t("Ready Locally", "Yerelde Hazır") : t("Offline", "Çevrimdışı"), "success",
                         installed ? t("Runs right on your computer with zero credits.",
                                       "Kredi harcamadan doğrudan bilgisayarınızda çalışır.")
                                   : t("Runs free on your computer when Ollama is open.",
                                       "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır.")});
    }
    return picks;
}

} // namespace tanu::kit::ui
