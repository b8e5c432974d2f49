#pragma once

#include "platform/json/JsonDecoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// Where the current catalog came from.
enum class TanuAICatalogOrigin { remote, localCache, bundled };
std::string_view rawValue(TanuAICatalogOrigin origin);
// Exact raw values only ("remote", "localCache", "bundled").
std::optional<TanuAICatalogOrigin> tanuAICatalogOriginFromRawValue(std::string_view text);

// The catalog's sync record, kept beside the cached catalog as
// "sync-meta.json". Times are internet date-times in UTC without fractions
// (2026-01-31T14:05:09Z).
struct TanuAIModelSyncMeta {
    std::optional<std::string> etag;
    std::optional<std::string> lastSyncedAt;
    std::optional<std::string> lastCheckedAt;
    std::string sourceUrl;
    std::optional<std::string> catalogVersion;
    TanuAICatalogOrigin origin = TanuAICatalogOrigin::bundled;

    static TanuAIModelSyncMeta make(std::string sourceUrl, TanuAICatalogOrigin origin,
                                    std::optional<std::string> catalogVersion = std::nullopt)
    {
        TanuAIModelSyncMeta meta;
        meta.sourceUrl = std::move(sourceUrl);
        meta.origin = origin;
        meta.catalogVersion = std::move(catalogVersion);
        return meta;
    }

    // Throws platform::JsonDecodeError.
    static TanuAIModelSyncMeta decode(const platform::JsonObjectDecoder& json);
    static std::optional<TanuAIModelSyncMeta> decoding(std::string_view jsonText);
    // Optional fields only when they hold a value.
    platform::Json toJson() const;
    // The file form: pretty-printed, keys sorted.
    std::string toFileText() const;

    friend bool operator==(const TanuAIModelSyncMeta&, const TanuAIModelSyncMeta&) = default;
};

} // namespace tanu::kit
