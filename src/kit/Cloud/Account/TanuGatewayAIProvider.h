#pragma once

#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// One AI provider offered for credits through the gateway. Every key is required.
struct TanuGatewayAIProvider {
    std::string id;
    std::string name;
    std::string description;
    std::string status;
    double priceMultiplier = 1;
    double holdUSD = 0;
    std::vector<std::string> models;

    static TanuGatewayAIProvider fromJson(const platform::Json& json);
    static TanuGatewayAIProvider decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuGatewayAIProvider&, const TanuGatewayAIProvider&) = default;
};

} // namespace tanu::kit
