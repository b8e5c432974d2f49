/*
 * Converts one catalog provider between JSON and its struct, and tells whether it is deployed
 * locally. decode and toJson handle the same keys, so a field added to the struct has to be added
 * to both. Otherwise it is lost on a round trip while operator== still compares it.
 */
#include "kit/Cloud/Catalog/TanuAIProviderSpec.h"

#include "platform/unicode/Unicode.h"

namespace tanu::kit {

bool TanuAIProviderSpec::isLocal() const
{
    // Only the compared copy is lowercased: "Local" counts as local and is still written back as
    // "Local", while " local" with its leading space does not match.
    return platform::unicode::lowercased(deployment) == "local";
}

TanuAIProviderSpec TanuAIProviderSpec::decode(const platform::JsonObjectDecoder& json)
{
    TanuAIProviderSpec p;
    p.id = json.string("id");
    p.name = json.string("name");
    p.shortName = json.string("shortName");
    p.deployment = json.string("deployment");
    p.apiFormat = json.string("apiFormat");
    p.defaultBaseUrl = json.string("defaultBaseUrl");
    p.chatPath = json.string("chatPath");
    p.modelsPath = json.string("modelsPath");
    p.authType = json.string("authType");
    p.authHeader = json.string("authHeader");
    p.requiresApiKey = json.boolean("requiresApiKey");
    p.apiKeyPrefix = json.string("apiKeyPrefix");
    p.website = json.string("website");
    p.apiKeyUrl = json.string("apiKeyUrl");
    p.docsUrl = json.string("docsUrl");
    p.status = json.string("status");
    p.accentColor = json.string("accentColor");
    p.sortOrder = json.integer("sortOrder");
    // The nested object is read and written by TanuAILocalizedText itself, so a change to its
    // shape does not touch this code.
    p.description = json.record("description", TanuAILocalizedText::decode);
    return p;
}

platform::Json TanuAIProviderSpec::toJson() const
{
    return platform::JsonObjectEncoder()
        .set("id", id)
        .set("name", name)
        .set("shortName", shortName)
        .set("deployment", deployment)
        .set("apiFormat", apiFormat)
        .set("defaultBaseUrl", defaultBaseUrl)
        .set("chatPath", chatPath)
        .set("modelsPath", modelsPath)
        .set("authType", authType)
        .set("authHeader", authHeader)
        .set("requiresApiKey", requiresApiKey)
        .set("apiKeyPrefix", apiKeyPrefix)
        .set("website", website)
        .set("apiKeyUrl", apiKeyUrl)
        .set("docsUrl", docsUrl)
        .set("status", status)
        .set("accentColor", accentColor)
        .set("sortOrder", sortOrder)
        .set("description", description.toJson())
        .json();
}

} // namespace tanu::kit
