/*
 * Builds AI settings and converts them to and from JSON. toJson and fromJson must agree on the
 * same three keys, with the provider stored as its raw value. decode wraps fromJson for callers
 * that want an empty result instead of a JsonError.
 */
#include "kit/Cloud/AI/TanuAIConfig.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::kit {

using platform::Json;
using platform::JsonError;

TanuAIConfig TanuAIConfig::make(TanuAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model)
{
    TanuAIConfig config;
    config.provider = provider;
    // The default is computed only when no endpoint is given, and the resulting text is then
    // stored, so a later change of gateway does not alter this setting.
    config.endpointURL = endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider);
    config.model = model ? std::move(*model) : std::string(defaultModel(provider));
    return config;
}

Json TanuAIConfig::toJson() const
{
    Json json = Json::object();
    json.set("provider", std::string(rawValue(provider)));
    json.set("endpointURL", endpointURL);
    json.set("model", model);
    return json;
}

std::string TanuAIConfig::toJsonText() const
{
    return toJson().dump();
}

TanuAIConfig TanuAIConfig::fromJson(const Json& json)
{
    const platform::JsonObjectDecoder object(json);
    const std::string raw = object.string("provider");
    auto provider = tanuAIProviderFromRawValue(raw);
    // Checked before the other keys are read, so an unknown provider is the error reported even
    // when endpointURL is missing too.
    if (!provider)
        throw JsonError("AI setting: unknown provider \"" + raw + "\"");
    return {*provider, object.string("endpointURL"), object.string("model")};
}

std::optional<TanuAIConfig> TanuAIConfig::decode(std::string_view jsonText)
{
    try {
        return fromJson(Json::parse(jsonText));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace tanu::kit
