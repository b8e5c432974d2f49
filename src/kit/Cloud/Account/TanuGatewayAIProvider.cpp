/*
 * Converts one AI provider between JSON and a struct. fromJson suits a record that stands alone
 * and rewrites a decoding fault as readable text. decode is the part a larger answer calls for its
 * own provider records, leaving faults to that answer's wrapper. toJson writes the keys that
 * decode reads.
 */
#include "kit/Cloud/Account/TanuGatewayAIProvider.h"

#include "kit/Cloud/Account/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuGatewayAIProvider TanuGatewayAIProvider::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuGatewayAIProvider TanuGatewayAIProvider::decode(const platform::JsonObjectDecoder& o)
{
    TanuGatewayAIProvider p;
    p.id = o.string("id");
    p.name = o.string("name");
    p.description = o.string("description");
    p.status = o.string("status");
    p.priceMultiplier = o.real("price_multiplier");
    p.holdUSD = o.real("hold_usd");
    p.models = o.strings("models");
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
    Json list = Json::array();
    for (const auto& m : models)
        list.push_back(m);
    o.set("models", list);
    return o;
}

} // namespace tanu::kit
