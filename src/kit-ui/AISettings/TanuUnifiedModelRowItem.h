#pragma once

#include "TanuAIModelFilterCategory.h"
#include "kit/Cloud/Catalog/TanuAIModelSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit::ui {

// One entry of the settings card's model list: a model of the credits
// gateway, an installed local model the catalog does not know, or a catalog
// model. Built anew for every drawing of the card, never stored.
struct TanuUnifiedModelRowItem {
    std::string id;         // list identity
    std::string apiModelId; // the name sent to the provider
    std::string displayName;
    std::string providerId; // catalog provider: "tanuforge", "ollama", "lmstudio", …
    std::string vendor;
    bool isTanuforgeManaged = false;
    bool isManagedAutoRouter = false;
    bool isLocal = false;
    bool isInstalledLocally = false;
    std::int64_t contextWindow = 0; // 0: not known
    std::optional<TanuAIModelPricing> pricing;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<std::int64_t> localSizeBytes;
    TanuAIRamFit ramFit = TanuAIRamFit::cloud;
    bool supportsVision = false;
    bool supportsReasoning = false;
    bool supportsTools = false;
    std::string summaryText; // in the list's language
    std::vector<std::string> tags;
    std::int64_t sortPriority = 0;
    std::optional<std::string> ollamaTag;

    // The category's condition, then the trimmed, lower-cased query as a plain
    // substring of the name, API model id, vendor, provider, summary or a tag.
    bool matches(TanuAIModelFilterCategory category, std::string_view query) const;

    friend bool operator==(const TanuUnifiedModelRowItem&, const TanuUnifiedModelRowItem&) = default;
};

} // namespace tanu::kit::ui
