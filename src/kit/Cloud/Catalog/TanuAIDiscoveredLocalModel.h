#pragma once

#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Cloud/Catalog/TanuAIModelSyncMeta.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// One model installed on a local Ollama or LM Studio server.
struct TanuAIDiscoveredLocalModel {
    std::string id;         // "ollama/<name>" or "lmstudio/<id>"
    std::string providerId; // "ollama" or "lmstudio"
    std::string apiModelId; // the name requests give
    std::string displayName;
    std::optional<std::int64_t> sizeBytes;
    std::optional<TanuAIModelSpec> catalogMatch;

    friend bool operator==(const TanuAIDiscoveredLocalModel&, const TanuAIDiscoveredLocalModel&) = default;
};

// One consistent catalog state.
struct TanuAIModelCatalogSnapshot {
    TanuAIModelCatalogDocument document;
    TanuAIModelSyncMeta meta;
    std::vector<TanuAIDiscoveredLocalModel> discoveredLocalModels;

    friend bool operator==(const TanuAIModelCatalogSnapshot&, const TanuAIModelCatalogSnapshot&) = default;
};

} // namespace tanu::kit
