/*
 * Keeps the current AI model catalog with its sync record, refreshes both over HTTP, and lists the
 * models of local Ollama and LM Studio servers. The state comes from memory, else from the cache
 * files, else from a bundled resource, else from an empty built-in document. The in-memory pair is
 * read and replaced under mutex_, which a sync releases while it waits for the network and takes
 * again to store the answer. A failed read, request or cache write does not throw; the caller gets
 * the state that is at hand.
 */
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"

#include "kit/Cloud/AI/TanuURLOrigin.h"
#include "kit/Utilities/TanuSourceResources.h"
#include "platform/bundle/Bundle.h"
#include "platform/http/HttpClient.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/prefs/Preferences.h"
#include "platform/time/InternetDateTime.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tanu::kit {

namespace fs = std::filesystem;
using platform::HttpClient;
using platform::HttpRequest;
using platform::Json;
using Clock = std::chrono::system_clock;

namespace {

// A missing file and an unreadable one look the same to callers, which then go on to their next
// source.
std::optional<std::string> readText(const fs::path& path)
{
    try {
        return platform::readTextFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The catalog address may receive requests only over https, or plain http on this machine.
bool isAcceptableCatalogAddress(const std::string& address)
{
    auto url = platform::Url::parse(address);
    return url && url->isSecureOrLoopback();
}

// Lets callers append a path that starts with a slash without doubling it: "host/v1//" becomes
// "host/v1". Text made only of slashes becomes empty.
std::string withoutSlashesAtEnds(std::string text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    auto first = text.find_first_not_of('/');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The list under `key` of a local server's JSON answer, when every element is an object.
std::optional<Json::Array> modelList(const std::string& address, const char* key)
{
    if (!TanuURLOrigin::parse(address))
        return std::nullopt;
    HttpRequest request;
    request.url = address;
    request.connectTimeout = TanuAIModelRegistry::discoveryTimeout;
    request.totalTimeout = TanuAIModelRegistry::discoveryTimeout;
    request.maxResponseBytes = TanuAIModelRegistry::maxModelListBytes;
    // A redirect comes back as its 3xx status, which the range check below turns into nothing, so
    // the request stays with the address given.
    request.followRedirects = false;
    try {
        auto response = HttpClient::send(request);
        if (response.status < 200 || response.status > 299)
            return std::nullopt;
        auto json = Json::parse(response.body);
        const Json* list = json.isObject() ? json.find(key) : nullptr;
        if (!list || !list->isArray())
            return std::nullopt;
        // One element of another kind rejects the entire list, so callers can look up members on
        // each element without testing its type.
        for (const Json& element : list->asArray())
            if (!element.isObject())
                return std::nullopt;
        return list->asArray();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A byte size the server reported: a whole, non-negative number within the 64-bit range.
std::optional<std::int64_t> sizeOf(const Json* value)
{
    if (!value || !value->isNumber())
        return std::nullopt;
    if (value->isInteger()) {
        auto size = value->asInt();
        return size >= 0 ? std::optional<std::int64_t>(size) : std::nullopt;
    }
    // The fraction is cut before the range test, so 2048.7 gives 2048. The upper bound is 2^63,
    // the first double above the 64-bit range; casting it or anything larger would be undefined.
    double d = std::trunc(value->asDouble());
    if (!std::isfinite(d) || d < 0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<TanuAIModelSpec> match(const TanuAIModelCatalogDocument& document, const std::string& prefixed,
                                     const std::string& bare)
{
    // The prefixed name is tried on the entire catalog first, so an entry for this very server
    // wins over one that only shares the bare name.
    const TanuAIModelSpec* found = document.model(prefixed);
    if (!found)
        found = document.model(bare);
    return found ? std::optional<TanuAIModelSpec>(*found) : std::nullopt;
}

} // namespace

TanuAIModelRegistry::TanuAIModelRegistry(std::optional<fs::path> cacheDirectory,
                                         std::optional<std::string> remoteURLOverride)
    : cacheDirectory_(cacheDirectory ? *cacheDirectory : defaultCacheDirectory()),
      remoteURLOverride_(std::move(remoteURLOverride))
{
}

TanuAIModelRegistry& TanuAIModelRegistry::shared()
{
    static TanuAIModelRegistry registry;
    return registry;
}

fs::path TanuAIModelRegistry::defaultCacheDirectory()
{
    return platform::paths::applicationSupportDirectory() / "Tanuforge" / "AI";
}

std::string TanuAIModelRegistry::resolvedCatalogURL(const std::optional<std::string>& override)
{
    namespace unicode = platform::unicode;
    // In falling precedence: the argument, the environment variable, the stored preference. A
    // blank source is passed over and does not end the search, so an override of "  " still lets
    // the environment variable decide.
    std::vector<std::optional<std::string>> sources{override};
    if (const char* env = std::getenv(catalogURLEnvironmentVariable))
        sources.emplace_back(env);
    sources.push_back(platform::Preferences::standard().string(catalogURLDefaultsKey));
    for (const auto& source : sources)
        if (source)
            if (auto trimmed = unicode::trimmed(*source); !trimmed.empty())
                return trimmed;
    return std::string(defaultCatalogURL);
}

std::vector<fs::path> TanuAIModelRegistry::resourceFolders()
{
    // The order matters: loadBundledFallback stops at the first folder that holds the resource, so
    // the bundle wins over the source tree.
    std::vector<fs::path> folders;
    if (auto resources = platform::Bundle::main().existingResourcesDirectory())
        folders.push_back(*resources);
    if (auto source = TanuSourceResources::directory())
        folders.push_back(*source);
    return folders;
}

TanuAIModelCatalogDocument TanuAIModelRegistry::loadBundledFallback()
{
    return loadBundledFallback(resourceFolders());
}

TanuAIModelCatalogDocument TanuAIModelRegistry::loadBundledFallback(const std::vector<fs::path>& folders)
{
    for (const auto& folder : folders) {
        // With an error code, a folder that cannot be examined counts as one without the resource
        // and does not throw.
        std::error_code ec;
        auto path = folder / fallbackResourceName;
        if (!fs::is_regular_file(path, ec))
            continue;
        // The first resource found is the fallback, sound or not.
        if (auto text = readText(path))
            if (auto document = TanuAIModelCatalogDocument::decoding(*text))
                return *document;
        break;
    }
    // Reached when no folder has the resource or the one found does not decode. Callers still get
    // a document, but its lookups find nothing.
    TanuAIModelCatalogDocument empty;
    empty.schemaVersion = 1;
    empty.catalogVersion = "fallback";
    empty.updatedAt = platform::internetDateTime(Clock::now());
    empty.ttlSeconds = 21600;
    empty.source = std::string(defaultCatalogURL);
    return empty;
}

TanuAIModelRegistry::Current TanuAIModelRegistry::loadCurrent()
{
    std::lock_guard lock(mutex_);
    return loadCurrentLocked();
}

// The caller must hold mutex_. It is not locked here because syncIfNeeded already holds it when it
// calls.
TanuAIModelRegistry::Current TanuAIModelRegistry::loadCurrentLocked()
{
    // Once both are set the files are not read again, so a later change on disk goes unnoticed
    // while this object lives.
    if (inMemoryDocument_ && inMemoryMeta_)
        return {*inMemoryDocument_, *inMemoryMeta_};
    const auto address = resolvedCatalogURL(remoteURLOverride_);
    std::optional<TanuAIModelSyncMeta> stored;
    if (auto text = readText(metaFileURL()))
        stored = TanuAIModelSyncMeta::decoding(*text);
    std::optional<TanuAIModelCatalogDocument> cached;
    if (auto text = readText(modelsFileURL()))
        cached = TanuAIModelCatalogDocument::decoding(*text);
    // A cached catalog without models counts as no cache, so the bundled one gets its chance.
    if (cached && !cached->models.empty()) {
        // Set before the document is moved from, because make reads its catalogVersion.
        inMemoryMeta_ =
            stored ? *stored
                   : TanuAIModelSyncMeta::make(address, TanuAICatalogOrigin::localCache, cached->catalogVersion);
        inMemoryDocument_ = std::move(*cached);
    } else {
        auto fallback = loadBundledFallback();
        // A stored record is dropped here, since its etag belongs to a body that is not loaded: a
        // 304 answer to that tag would leave the fallback in place.
        inMemoryMeta_ = TanuAIModelSyncMeta::make(address, TanuAICatalogOrigin::bundled, fallback.catalogVersion);
        inMemoryDocument_ = std::move(fallback);
    }
    return {*inMemoryDocument_, *inMemoryMeta_};
}

TanuAIModelRegistry::SyncResult TanuAIModelRegistry::syncIfNeeded(bool force)
{
    Current current;
    std::string address;
    HttpRequest request;
    {
        // Held only while the state is read and the request is built. Keeping it during the send
        // would block loadCurrent for up to catalogTimeout.
        std::lock_guard lock(mutex_);
        current = loadCurrentLocked();
        address = resolvedCatalogURL(remoteURLOverride_);
        // A record made for another address says nothing about this one.
        const bool sameSource = current.meta.sourceUrl == address;
        // A forced sync skips this age test. A check time that does not parse leads on to a
        // request.
        if (!force && sameSource && current.meta.lastCheckedAt)
            if (auto checked = platform::parseInternetDateTimeSeconds(*current.meta.lastCheckedAt)) {
                // In whole seconds, which hold any year the decoder reads; a
                // check time in the future counts as fresh.
                const auto age = (std::chrono::floor<std::chrono::seconds>(Clock::now()) - *checked).count();
                // Five minutes is the shortest interval: with ttlSeconds 60, a check 200 seconds
                // ago is still fresh; with 3600, the catalog's own value counts.
                if (age < std::max<std::int64_t>(current.document.ttlSeconds, 300))
                    return {current.document, current.meta, false};
            }
        if (!isAcceptableCatalogAddress(address))
            return {current.document, current.meta, false};
        request.url = address;
        request.connectTimeout = catalogTimeout;
        request.totalTimeout = catalogTimeout;
        request.maxResponseBytes = maxCatalogBytes;
        request.headers.add("Accept", "application/json");
        request.headers.add("User-Agent", "TanuKit-AICatalog/1.0");
        // The tag goes only to the address it came from. A forced sync leaves it out, so the
        // server has no tag to answer with 304 and sends the body.
        if (!force && sameSource && current.meta.etag && !current.meta.etag->empty())
            request.headers.add("If-None-Match", *current.meta.etag);
    }
    const auto checkTime = platform::internetDateTime(Clock::now());
    platform::HttpResponse response;
    try {
        response = HttpClient::send(request);
    } catch (const std::exception&) {
        return {current.document, current.meta, false};
    }

    std::lock_guard lock(mutex_);
    // The document is unchanged, so only the record is rewritten. Its new check time starts
    // another ttlSeconds period; without it the next call would ask again. The etag is kept with
    // the copied record.
    if (response.status == 304) {
        auto meta = current.meta;
        meta.lastCheckedAt = checkTime;
        meta.sourceUrl = address;
        persistMeta(meta);
        inMemoryMeta_ = meta;
        return {current.document, meta, false};
    }
    if (response.status < 200 || response.status > 299)
        return {current.document, current.meta, false};
    // A body that does not decode or lists no models must not replace a working catalog. The check
    // time stays as it was, so this attempt does not delay the next one.
    auto document = TanuAIModelCatalogDocument::decoding(response.body);
    if (!document || document->models.empty())
        return {current.document, current.meta, false};
    TanuAIModelSyncMeta meta;
    // An answer without a tag leaves no tag: the old one describes another body.
    meta.etag = response.headers.value("ETag");
    meta.lastSyncedAt = checkTime;
    meta.lastCheckedAt = checkTime;
    meta.sourceUrl = address;
    meta.catalogVersion = document->catalogVersion;
    meta.origin = TanuAICatalogOrigin::remote;
    // The models go first: if the process stops between the two writes, the old record with its
    // old etag lies beside the new models, and the next request can fetch the body again. The body
    // is written as received, not encoded anew.
    persistAtomic(response.body, modelsFileURL());
    persistMeta(meta);
    inMemoryDocument_ = *document;
    inMemoryMeta_ = meta;
    // The only return with true, which tells the caller that a new document was taken over.
    return {*document, meta, true};
}

std::vector<TanuAIDiscoveredLocalModel> TanuAIModelRegistry::discoverLocalModels(const std::string& ollamaBaseURL,
                                                                                 const std::string& lmStudioBaseURL)
{
    // A copy taken under a short lock, so slow local servers do not hold up other callers, and
    // both lists are matched against the same catalog.
    const auto document = loadCurrent().document;
    std::vector<TanuAIDiscoveredLocalModel> found;
    // The servers are asked one after the other, each with its own discoveryTimeout. One that
    // fails adds nothing, and the other is still asked.
    if (auto models = modelList(withoutSlashesAtEnds(ollamaBaseURL) + "/api/tags", "models")) {
        for (const Json& element : *models) {
            const std::string* name = element.stringMember("name");
            if (!name || name->empty())
                continue;
            // With no catalog entry, "llama3" gets the id "ollama/llama3" and the display name
            // "llama3 (Ollama)"; with one, the catalog's display name is used.
            auto catalogMatch = match(document, "ollama/" + *name, *name);
            found.push_back({"ollama/" + *name, "ollama", *name,
                             catalogMatch ? catalogMatch->displayName : *name + " (Ollama)",
                             sizeOf(element.find("size")), catalogMatch});
        }
    }
    // Only "/models" is added, so a version segment such as "/v1" has to be part of the base
    // address.
    if (auto models = modelList(withoutSlashesAtEnds(lmStudioBaseURL) + "/models", "data")) {
        for (const Json& element : *models) {
            const std::string* id = element.stringMember("id");
            if (!id || id->empty())
                continue;
            auto catalogMatch = match(document, "lmstudio/" + *id, *id);
            // No size is read from this answer, so sizeBytes stays absent.
            found.push_back({"lmstudio/" + *id, "lmstudio", *id,
                             catalogMatch ? catalogMatch->displayName : *id + " (LM Studio)", std::nullopt,
                             catalogMatch});
        }
    }
    return found;
}

void TanuAIModelRegistry::persistMeta(const TanuAIModelSyncMeta& meta)
{
    std::string text;
    try {
        // The text is complete before the file is touched, so a record that cannot be encoded
        // leaves the old file as it is.
        text = meta.toFileText();
    } catch (const std::exception&) {
        return;
    }
    persistAtomic(text, metaFileURL());
}

void TanuAIModelRegistry::persistAtomic(std::string_view data, const fs::path& target)
{
    try {
        // The atomic write keeps a reader from seeing half a file, and the parent folders are
        // created because the cache directory may not exist at the first sync.
        platform::AtomicWriteOptions options;
        options.createParents = true;
        platform::writeFileAtomically(target, data, options);
    } catch (const std::exception&) {
        // The cache is only older than the in-memory state.
    }
}

} // namespace tanu::kit
