/*
 * Reads and writes the catalog's sync record as JSON. Text comes in through decoding and decode
 * and goes out through toJson and toFileText, with the origin carried as a raw string. A key has
 * to be spelled the same in decode and toJson, or a written record no longer reads back.
 */
#include "kit/Cloud/Catalog/TanuAIModelSyncMeta.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::kit {

using platform::JsonObjectDecoder;

std::string_view rawValue(TanuAICatalogOrigin origin)
{
    switch (origin) {
    case TanuAICatalogOrigin::remote:
        return "remote";
    case TanuAICatalogOrigin::localCache:
        return "localCache";
    case TanuAICatalogOrigin::bundled:
        return "bundled";
    }
    // Reached only by a value that is none of the enumerators, since the switch returns for each
    // of them.
    return {};
}

std::optional<TanuAICatalogOrigin> tanuAICatalogOriginFromRawValue(std::string_view text)
{
    return caseWithRawValue(
        std::array{TanuAICatalogOrigin::remote, TanuAICatalogOrigin::localCache, TanuAICatalogOrigin::bundled}, text);
}

TanuAIModelSyncMeta TanuAIModelSyncMeta::decode(const JsonObjectDecoder& json)
{
    TanuAIModelSyncMeta meta;
    meta.etag = json.optionalString("etag");
    meta.lastSyncedAt = json.optionalString("lastSyncedAt");
    meta.lastCheckedAt = json.optionalString("lastCheckedAt");
    meta.sourceUrl = json.string("sourceUrl");
    meta.catalogVersion = json.optionalString("catalogVersion");
    auto origin = tanuAICatalogOriginFromRawValue(json.string("origin"));
    // An unknown origin fails the whole record; otherwise the member's default would pass it off
    // as bundled.
    if (!origin)
        throw JsonObjectDecoder::invalidValue(json.pathOf("origin"), "unknown catalog origin");
    meta.origin = *origin;
    return meta;
}

std::optional<TanuAIModelSyncMeta> TanuAIModelSyncMeta::decoding(std::string_view jsonText)
{
    try {
        auto json = JsonObjectDecoder::parse(jsonText);
        return decode(JsonObjectDecoder(json));
    } catch (const platform::JsonError&) {
        // Only platform::JsonError becomes an empty result; other exceptions pass through.
        return std::nullopt;
    }
}

platform::Json TanuAIModelSyncMeta::toJson() const
{
    return platform::JsonObjectEncoder()
        .setOptional("etag", etag)
        .setOptional("lastSyncedAt", lastSyncedAt)
        .setOptional("lastCheckedAt", lastCheckedAt)
        .set("sourceUrl", sourceUrl)
        .setOptional("catalogVersion", catalogVersion)
        .set("origin", std::string(rawValue(origin)))
        .json();
}

std::string TanuAIModelSyncMeta::toFileText() const
{
    // Sorted keys give equal records the same text, whatever order toJson sets them in.
    return toJson().dump({.sortKeys = true, .pretty = true});
}

} // namespace tanu::kit
