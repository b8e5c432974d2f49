/*
 * Converts the gateway's AI model list between JSON and its object, leaving each provider entry to
 * TanuGatewayAIProvider.
 */
#include "kit/Cloud/TanuGatewayAIModelsResponse.h"

#include "kit/Cloud/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuGatewayAIModelsResponse TanuGatewayAIModelsResponse::fromJson(const Json& json)
{
    const auto& o = wire::object(json, "the AI model list");
    TanuGatewayAIModelsResponse r;
    r.creditUnitMicros = wire::requiredInt(o, "credit_unit_micros");
    // Each element goes through the provider's own fromJson(), so its required fields apply here
    // too.
    r.providers = wire::requiredList(o, "providers", TanuGatewayAIProvider::fromJson);
    r.aliases = wire::requiredStringList(o, "aliases");
    return r;
}

Json TanuGatewayAIModelsResponse::toJson() const
{
    Json o = Json::object();
    o.set("credit_unit_micros", creditUnitMicros);
    // Without providers an empty array is still written, because fromJson() requires the key.
    Json list = Json::array();
    for (const auto& p : providers)
        list.push_back(p.toJson());
    o.set("providers", list);
    Json names = Json::array();
    for (const auto& a : aliases)
        names.push_back(a);
    o.set("aliases", names);
    return o;
}

} // namespace tanu::kit
