/*
 * Reads and writes the answer that lists the AI providers, the aliases and the credit unit. decode
 * hands each provider record to TanuGatewayAIProvider::decode, and toJson goes through that type's
 * toJson, so a change to a provider's keys changes this answer too. Both lists keep their order
 * when written.
 */
#include "kit/Cloud/Account/TanuGatewayAIModelsResponse.h"

#include "kit/Cloud/Account/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuGatewayAIModelsResponse TanuGatewayAIModelsResponse::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuGatewayAIModelsResponse TanuGatewayAIModelsResponse::decode(const platform::JsonObjectDecoder& o)
{
    TanuGatewayAIModelsResponse r;
    r.creditUnitMicros = o.integer("credit_unit_micros");
    r.providers = o.records("providers", TanuGatewayAIProvider::decode);
    r.aliases = o.strings("aliases");
    return r;
}

Json TanuGatewayAIModelsResponse::toJson() const
{
    Json o = Json::object();
    o.set("credit_unit_micros", creditUnitMicros);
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
