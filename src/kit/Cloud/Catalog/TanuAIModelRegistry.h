#pragma once

#include "kit/Cloud/Catalog/TanuAIDiscoveredLocalModel.h"
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Cloud/Catalog/TanuAIModelSyncMeta.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// The one owner of the AI model catalog of the running program: the cache
// ("models.json" with the bytes last received and "sync-meta.json" with the
// sync record, in $XDG_DATA_HOME/Tanuforge/AI), revalidation against the
// published catalog with an entity tag, the fallback catalog in the run
// folder's resources, and the models installed on local model servers.
//
// Never reports an error: every operation gives a usable catalog. Operations
// run one at a time (one lock), except that the lock is free while a sync or
// a discovery waits for the network. Calls block: run them on a worker.
class TanuAIModelRegistry {
  public:
    struct Current {
        TanuAIModelCatalogDocument document;
        TanuAIModelSyncMeta meta;
    };
    struct SyncResult {
        TanuAIModelCatalogDocument document;
        TanuAIModelSyncMeta meta;
        bool updated = false; // a new catalog was downloaded and installed
    };

    static constexpr std::string_view defaultCatalogURL = "https://tanuforge.com/api/v1/ai/models.json";
    static constexpr const char* catalogURLDefaultsKey = "com.tanuforge.aiModelsURL";
    static constexpr const char* catalogURLEnvironmentVariable = "TANUFORGE_AI_MODELS_URL";
    static constexpr const char* fallbackResourceName = "ai-models-default.json";
    // Catalog bodies larger than this are refused (the cache is kept).
    static constexpr std::size_t maxCatalogBytes = 8u * 1024u * 1024u;
    static constexpr std::size_t maxModelListBytes = 4u * 1024u * 1024u;
    static constexpr std::chrono::milliseconds catalogTimeout{8000};
    static constexpr std::chrono::milliseconds discoveryTimeout{1400};

    // No folder: the default cache folder. No folder is created until the first write.
    explicit TanuAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory = std::nullopt,
                                 std::optional<std::string> remoteURLOverride = std::nullopt);
    TanuAIModelRegistry(const TanuAIModelRegistry&) = delete;
    TanuAIModelRegistry& operator=(const TanuAIModelRegistry&) = delete;

    // The registry of the process, over the default folder.
    static TanuAIModelRegistry& shared();
    static std::filesystem::path defaultCacheDirectory();

    std::filesystem::path modelsFileURL() const { return cacheDirectory_ / "models.json"; }
    std::filesystem::path metaFileURL() const { return cacheDirectory_ / "sync-meta.json"; }

    // The in-memory catalog; on the first call the cache, else the fallback.
    Current loadCurrent();
    // Asks the catalog server unless the record is fresh (force skips the
    // freshness rule and the entity tag). The address must be https, or
    // http on the loopback interface; a record made for another address is
    // stale and its entity tag is not sent.
    SyncResult syncIfNeeded(bool force);
    // The models installed on a local Ollama server (GET <base>/api/tags) and
    // LM Studio server (GET <base>/models), matched with the catalog; each
    // server gets 1.4 seconds.
    std::vector<TanuAIDiscoveredLocalModel> discoverLocalModels(const std::string& ollamaBaseURL,
                                                                const std::string& lmStudioBaseURL);

    // The first non-blank of the override, $TANUFORGE_AI_MODELS_URL, the
    // preference and defaultCatalogURL, trimmed.
    static std::string resolvedCatalogURL(const std::optional<std::string>& override);
    // The fallback catalog from the run folder's resources (then the source
    // tree's, for builds run in place), else an empty catalog. Read anew.
    static TanuAIModelCatalogDocument loadBundledFallback();
    static TanuAIModelCatalogDocument loadBundledFallback(const std::vector<std::filesystem::path>& resourceFolders);
    static std::vector<std::filesystem::path> resourceFolders();

  private:
    Current loadCurrentLocked();
    void persistMeta(const TanuAIModelSyncMeta& meta);
    void persistAtomic(std::string_view data, const std::filesystem::path& target);

    std::filesystem::path cacheDirectory_;
    std::optional<std::string> remoteURLOverride_;
    std::mutex mutex_;
    std::optional<TanuAIModelCatalogDocument> inMemoryDocument_;
    std::optional<TanuAIModelSyncMeta> inMemoryMeta_;
};

} // namespace tanu::kit
