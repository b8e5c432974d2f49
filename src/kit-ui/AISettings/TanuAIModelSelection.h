#pragma once

#include "TanuAIModelFilterCategory.h"
#include "TanuUnifiedModelRowItem.h"
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Localization/TanuLanguage.h"

#include <optional>
#include <string>
#include <vector>

namespace tanu::kit::ui {

// How the settings card turns a picked model or provider into an AI setting,
// and which rows it marks as the configured one.
class TanuAIModelSelection {
  public:
    TanuAIModelSelection() = delete;

    // The whole setting for a picked row (provider, endpoint and model are
    // all written): gateway models go to the credits gateway, Ollama models
    // to the local Ollama server, other local models and cloud models to an
    // OpenAI-compatible endpoint from the catalog; a cloud model picked while
    // the gateway is configured stays on the gateway under its row id.
    static TanuAIConfig applyModelSelection(const TanuUnifiedModelRowItem& row, const TanuAIConfig& current,
                                            const TanuAIModelCatalogDocument& document);
    // The trimmed, lower-cased configured model equals the row's API model
    // id, id or Ollama tag (lower-cased). The provider is not compared.
    static bool isRowSelected(const TanuUnifiedModelRowItem& row, const std::string& configuredModel);
    // The provider with its default endpoint (resolved now) and model.
    static TanuAIConfig providerDefaults(TanuAIProvider provider);
    // The chip a provider tile selects: cloud for own keys, the brand for the
    // gateway, installed local models when any were found, else local.
    static TanuAIModelFilterCategory categoryForProvider(TanuAIProvider provider, bool hasDiscoveredLocalModels);
    // The name of the first selected row, else the configured model as stored
    // when not empty, else "Tanuforge Auto".
    static std::string activeName(const std::vector<TanuUnifiedModelRowItem>& rows, const std::string& configuredModel);
};

// One tile of the quick picks.
struct TanuAIQuickPick {
    enum class Kind { automatic, fast, capable, freeLocal };
    Kind kind;
    std::size_t rowIndex; // into the rows it was resolved from
    std::string title;
    std::string badge;
    std::string badgeRole; // glass-token name or "accent"
    std::string description;
    friend bool operator==(const TanuAIQuickPick&, const TanuAIQuickPick&) = default;
};

class TanuAIQuickPicks {
  public:
    TanuAIQuickPicks() = delete;

    // The first row whose id or API model id equals a candidate (ignoring
    // case), candidates tried in order.
    static std::optional<std::size_t> findRow(const std::vector<TanuUnifiedModelRowItem>& rows,
                                              const std::vector<std::string>& candidates);
    // The picks that found a row, in tile order: Auto, Fast & Economical,
    // Most Capable, Free (Local).
    static std::vector<TanuAIQuickPick> resolve(const std::vector<TanuUnifiedModelRowItem>& rows,
                                                TanuLanguage language);
};

} // namespace tanu::kit::ui
