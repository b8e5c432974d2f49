#pragma once

#include "kit/Cloud/Catalog/TanuAIModelSpec.h"
#include "kit/Cloud/Catalog/TanuAIProviderSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// The AI model catalog: providers and models in document order (every
// lookup returns the first match). Decoding is all or nothing.
struct TanuAIModelCatalogDocument {
    std::int64_t schemaVersion = 0;
    std::string catalogVersion;
    std::string updatedAt;
    std::int64_t ttlSeconds = 0;
    std::string source;
    std::vector<TanuAIProviderSpec> providers;
    std::vector<TanuAIModelSpec> models;

    // Throws platform::JsonDecodeError naming the path of the first fault.
    static TanuAIModelCatalogDocument decode(const platform::JsonObjectDecoder& json);
    static TanuAIModelCatalogDocument decode(std::string_view jsonText);
    // Nothing for a body that does not decode.
    static std::optional<TanuAIModelCatalogDocument> decoding(std::string_view jsonText);
    platform::Json toJson() const;

    // The first provider whose id equals the argument by Unicode case folding
    // (the argument is not trimmed).
    const TanuAIProviderSpec* provider(std::string_view id) const;
    // The first model whose id, apiModelId or one of its aliases equals the
    // trimmed query ignoring letter case; nothing for a blank query.
    const TanuAIModelSpec* model(std::string_view idOrAlias) const;
    // The models that pass every given condition, in document order: provider
    // and deployment ignoring letter case (absent or empty: no condition), a
    // use listed exactly in recommendedFor, and the two capabilities.
    std::vector<TanuAIModelSpec> modelsMatching(const std::optional<std::string>& providerId,
                                                const std::optional<std::string>& deployment,
                                                const std::optional<std::string>& recommendedFor,
                                                bool requiringToolCalling, bool requiringVision) const;

    friend bool operator==(const TanuAIModelCatalogDocument&, const TanuAIModelCatalogDocument&) = default;
};

} // namespace tanu::kit
