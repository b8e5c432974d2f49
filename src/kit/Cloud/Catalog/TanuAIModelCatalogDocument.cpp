/*
 * Turns catalog JSON into provider and model records and back, and answers lookups by scanning
 * those records in order. Text is parsed and then decoded record by record; faults travel as
 * exceptions, which decoding turns into an empty result. The pointers that provider and model
 * return lead into the document's own vectors, so they hold only while the document lives and
 * those vectors stay unchanged.
 */
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"

#include "platform/unicode/Unicode.h"

#include <algorithm>

namespace tanu::kit {

using platform::JsonObjectDecoder;
using platform::JsonObjectEncoder;
namespace unicode = platform::unicode;

TanuAIModelCatalogDocument TanuAIModelCatalogDocument::decode(const JsonObjectDecoder& json)
{
    TanuAIModelCatalogDocument d;
    d.schemaVersion = json.integer("schemaVersion");
    d.catalogVersion = json.string("catalogVersion");
    d.updatedAt = json.string("updatedAt");
    d.ttlSeconds = json.integer("ttlSeconds");
    d.source = json.string("source");
    d.providers = json.records("providers", TanuAIProviderSpec::decode);
    d.models = json.records("models", TanuAIModelSpec::decode);
    return d;
}

TanuAIModelCatalogDocument TanuAIModelCatalogDocument::decode(std::string_view jsonText)
{
    auto json = JsonObjectDecoder::parse(jsonText);
    return decode(JsonObjectDecoder(json));
}

std::optional<TanuAIModelCatalogDocument> TanuAIModelCatalogDocument::decoding(std::string_view jsonText)
{
    try {
        return decode(jsonText);
    } catch (const platform::JsonError&) {
        // Exceptions that are not JSON errors, such as a failed allocation, still reach the
        // caller.
        return std::nullopt;
    }
}

platform::Json TanuAIModelCatalogDocument::toJson() const
{
    // Filled in vector order, because the lookups depend on which record comes first.
    platform::Json::Array providerList, modelList;
    for (const auto& p : providers)
        providerList.push_back(p.toJson());
    for (const auto& m : models)
        modelList.push_back(m.toJson());
    return JsonObjectEncoder()
        .set("schemaVersion", schemaVersion)
        .set("catalogVersion", catalogVersion)
        .set("updatedAt", updatedAt)
        .set("ttlSeconds", ttlSeconds)
        .set("source", source)
        .set("providers", std::move(providerList))
        .set("models", std::move(modelList))
        .json();
}

const TanuAIProviderSpec* TanuAIModelCatalogDocument::provider(std::string_view id) const
{
    for (const auto& p : providers)
        if (unicode::equalsCaseInsensitive(p.id, id))
            return &p;
    return nullptr;
}

const TanuAIModelSpec* TanuAIModelCatalogDocument::model(std::string_view idOrAlias) const
{
    auto query = unicode::lowercased(unicode::trimmed(idOrAlias));
    // Without this check a blank query would match a model whose id or apiModelId is empty.
    if (query.empty())
        return nullptr;
    // Every name of one model is tried before the next model, so an alias outranks a later id: if
    // the first model has the alias "fast" and the second the id "fast", the query " Fast " finds
    // the first.
    for (const auto& m : models) {
        if (unicode::lowercased(m.id) == query || unicode::lowercased(m.apiModelId) == query)
            return &m;
        if (std::any_of(m.aliases.begin(), m.aliases.end(),
                        [&](const std::string& alias) { return unicode::lowercased(alias) == query; }))
            return &m;
    }
    return nullptr;
}

std::vector<TanuAIModelSpec> TanuAIModelCatalogDocument::modelsMatching(
    const std::optional<std::string>& providerId, const std::optional<std::string>& deployment,
    const std::optional<std::string>& recommendedFor, bool requiringToolCalling, bool requiringVision) const
{
    auto given = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    std::vector<TanuAIModelSpec> out;
    for (const auto& m : models) {
        if (given(providerId) && !unicode::equalsCaseInsensitive(m.providerId, *providerId))
            continue;
        if (given(deployment) && !unicode::equalsCaseInsensitive(m.deployment, *deployment))
            continue;
        // Compared byte for byte, unlike the two conditions above: "Chat" does not find "chat".
        if (given(recommendedFor) &&
            std::find(m.recommendedFor.begin(), m.recommendedFor.end(), *recommendedFor) == m.recommendedFor.end())
            continue;
        if (requiringToolCalling && !m.capabilities.toolCalling)
            continue;
        if (requiringVision && !m.capabilities.vision)
            continue;
        // A copy, so the result stays usable after the document is gone.
        out.push_back(m);
    }
    return out;
}

} // namespace tanu::kit
