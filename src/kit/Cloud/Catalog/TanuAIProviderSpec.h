#pragma once

#include "kit/Cloud/Catalog/TanuAILocalizedText.h"

#include <cstdint>
#include <string>

namespace tanu::kit {

// One provider of the AI model catalog. Fields other than id, deployment,
// apiFormat, defaultBaseUrl and chatPath are carried for the catalog's
// readers (decoded, compared and written back).
struct TanuAIProviderSpec {
    std::string id;
    std::string name;
    std::string shortName;
    std::string deployment;
    std::string apiFormat;
    std::string defaultBaseUrl;
    std::string chatPath;
    std::string modelsPath;
    std::string authType;
    std::string authHeader;
    bool requiresApiKey = false;
    std::string apiKeyPrefix;
    std::string website;
    std::string apiKeyUrl;
    std::string docsUrl;
    std::string status;
    std::string accentColor;
    std::int64_t sortOrder = 0;
    TanuAILocalizedText description;

    // deployment is "local" in any letter case (nothing trimmed).
    bool isLocal() const;

    static TanuAIProviderSpec decode(const platform::JsonObjectDecoder& json);
    platform::Json toJson() const;
    friend bool operator==(const TanuAIProviderSpec&, const TanuAIProviderSpec&) = default;
};

} // namespace tanu::kit
