#pragma once

#include "kit/Cloud/Account/TanuGatewayAIProvider.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// The whole answer of GET /v1/ai/models. Every key is required; the credit
// unit is taken as sent.
struct TanuGatewayAIModelsResponse {
    std::int64_t creditUnitMicros = 1000;
    std::vector<TanuGatewayAIProvider> providers;
    std::vector<std::string> aliases;

    static TanuGatewayAIModelsResponse fromJson(const platform::Json& json);
    static TanuGatewayAIModelsResponse decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuGatewayAIModelsResponse&, const TanuGatewayAIModelsResponse&) = default;
};

} // namespace tanu::kit
