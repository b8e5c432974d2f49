/*
 * Converts one AI provider entry of the gateway's model list between JSON and its object.
 * TanuGatewayAIModelsResponse calls both directions for its list of providers.
 */
#include "kit/Cloud/TanuGatewayAIProvider.h"

#include "kit/Cloud/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuGatewayAIProvider TanuGatewayAIProvider::fromJson(const Json& json)
{
    const auto& o = wire::object(json, "the AI provider");
    TanuGatewayAIProvider p;
    p.id = wire::requiredString(o, "id");
    p.name = wire::requiredString(o, "name");
    p.description = wire::requiredString(o, "description");
    p.status = wire::requiredString(o, "status");
    // The multiplier and the hold amount are read as required, with no default price standing in
    // for a missing one.
    p.priceMultiplier = wire::requiredDouble(o, "price_multiplier");
    p.holdUSD = wire::requiredDouble(o, "hold_usd");
    p.models = wire::requiredStringList(o, "models");
    return p;
}

Json TanuGatewayAIProvider::toJson() const
{
    Json o = Json::object();
    o.set("id", id);
    o.set("name", name);
    o.set("description", description);
    o.set("status", status);
    o.set("price_multiplier", priceMultiplier);
    o.set("hold_usd", holdUSD);
    // The models keep their order, and an empty list is written as an empty array, since
    // fromJson() requires the key.
    Json list = Json::array();
    for (const auto& m : models)
        list.push_back(m);
    o.set("models", list);
    return o;
}

} // namespace tanu::kit
