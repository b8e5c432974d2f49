/*
 * Keeps the catalog state for the views and refreshes it through a chain of worker jobs, each
 * started by the main-thread callback of the one before. isSyncing_ stays set along the whole
 * chain and turns further requests away. The callbacks hold a plain pointer to the store, so each
 * depends on the alive_ token: once that token is released, a pending result is dropped and the
 * chain stops there.
 */
#include "TanuAIModelCatalogStore.h"

#include "kit-ui/Utilities/TanuWorkerPool.h"
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace tanu::kit::ui {

namespace {

// Runs `work` on a worker and hands its result to `onMain` on the main
// thread, unless the store is gone by then.
template <class Work, class OnMain> void runThenPublish(std::weak_ptr<bool> alive, Work work, OnMain onMain)
{
    tanuWorkerPool().start([alive = std::move(alive), work = std::move(work), onMain = std::move(onMain)]() mutable {
        auto result = work();
        auto* app = QCoreApplication::instance();
        // Without an application object there is no main thread to post to, so the result is
        // discarded and onMain never runs.
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [alive, result = std::move(result), onMain = std::move(onMain)]() mutable {
                // Checked on the main thread, where the store is also used, so the store cannot go
                // away between this test and the call.
                if (alive.lock())
                    onMain(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace

TanuAIModelCatalogStore::TanuAIModelCatalogStore(std::shared_ptr<TanuAIModelRegistry> registry,
                                                 std::string ollamaBaseURL, std::string lmStudioBaseURL,
                                                 QObject* parent)
    : QObject(parent), registry_(std::move(registry)), ollamaBaseURL_(std::move(ollamaBaseURL)),
      lmStudioBaseURL_(std::move(lmStudioBaseURL)), document_(TanuAIModelRegistry::loadBundledFallback()),
      meta_(
          TanuAIModelSyncMeta::make(std::string(TanuAIModelRegistry::defaultCatalogURL), TanuAICatalogOrigin::bundled))
{
}

TanuAIModelCatalogStore::TanuAIModelCatalogStore(QObject* parent)
    : TanuAIModelCatalogStore(
          std::shared_ptr<TanuAIModelRegistry>(&TanuAIModelRegistry::shared(), [](TanuAIModelRegistry*) {}),
          defaultOllamaBaseURL, defaultLMStudioBaseURL, parent)
{
    // Nothing clears this flag again, so refresh() returns at once for the rest of the store's
    // life.
    previewOnly_ = true;
}

// Releasing alive_ expires the weak pointers held by queued callbacks, which keeps them from
// reaching a destroyed store.
TanuAIModelCatalogStore::~TanuAIModelCatalogStore() = default;

void TanuAIModelCatalogStore::preview(const QVariantMap& state)
{
    previewOnly_ = true;
    // Replacing the token expires the old one, so a running refresh publishes nothing more and its
    // `done` is never called.
    alive_ = std::make_shared<bool>(true); // whatever was under way is not the sample
    // Text that does not decode leaves the document as it was, just like a missing key; the local
    // models below are cleared either way.
    if (state.contains("catalog"))
        if (auto document = TanuAIModelCatalogDocument::decoding(state.value("catalog").toString().toStdString()))
            document_ = std::move(*document);
    discoveredLocalModels_.clear();
    for (const auto& entry : state.value("localModels").toList()) {
        const auto map = entry.toMap();
        TanuAIDiscoveredLocalModel model;
        model.providerId = map.value("providerId").toString().toStdString();
        model.apiModelId = map.value("apiModelId").toString().toStdString();
        model.id = model.providerId + "/" + model.apiModelId;
        // The model id stands in only when the displayName key is absent; an empty name that is
        // given stays empty.
        model.displayName = map.value("displayName", map.value("apiModelId")).toString().toStdString();
        if (map.contains("sizeBytes"))
            model.sizeBytes = map.value("sizeBytes").toLongLong();
        discoveredLocalModels_.push_back(std::move(model));
    }
    isSyncing_ = state.value("syncing").toBool();
    emit changed();
}

TanuAIModelCatalogStore& TanuAIModelCatalogStore::shared()
{
    // The shared registry lives for the whole process; the pointer does not own it.
    static TanuAIModelCatalogStore store(
        std::shared_ptr<TanuAIModelRegistry>(&TanuAIModelRegistry::shared(), [](TanuAIModelRegistry*) {}));
    return store;
}

QString TanuAIModelCatalogStore::originText() const
{
    return QString::fromUtf8(rawValue(meta_.origin).data());
}

void TanuAIModelCatalogStore::publishDocument(TanuAIModelCatalogDocument document)
{
    document_ = std::move(document);
    emit changed();
}

void TanuAIModelCatalogStore::publishMeta(TanuAIModelSyncMeta meta)
{
    meta_ = std::move(meta);
    emit changed();
}

void TanuAIModelCatalogStore::setSyncing(bool syncing)
{
    isSyncing_ = syncing;
    emit changed();
}

void TanuAIModelCatalogStore::refresh(bool force, bool discoverLocal, std::function<void()> done)
{
    if (isSyncing_ || previewOnly_)
        return; // one at a time; a picture's sample state talks to nobody
    // Set before the first job starts, so a second call made while the worker is busy is already
    // refused.
    setSyncing(true);
    // The jobs capture the registry by shared pointer and never touch the store from a worker. The
    // token is captured weakly, since a strong copy would keep it alive and defeat the check.
    auto registry = registry_;
    std::weak_ptr<bool> alive = alive_;
    // The flag is cleared before `done` runs, so `done` may itself start another refresh.
    auto finish = [this, done = std::move(done)] {
        setSyncing(false);
        if (done)
            done();
    };
    // The steps are defined in reverse of the order they run in, because each one captures its
    // successor by value.
    auto discover = [this, registry, alive, discoverLocal, finish]() {
        if (!discoverLocal)
            return finish();
        // The addresses are copied here on the main thread, so the worker reads its own strings.
        runThenPublish(
            alive,
            [registry, ollama = ollamaBaseURL_, lmStudio = lmStudioBaseURL_] {
                return registry->discoverLocalModels(ollama, lmStudio);
            },
            [this, finish](std::vector<TanuAIDiscoveredLocalModel> models) {
                discoveredLocalModels_ = std::move(models);
                emit changed();
                finish();
            });
    };
    auto sync = [this, registry, alive, force, discover] {
        runThenPublish(
            alive, [registry, force] { return registry->syncIfNeeded(force); },
            [this, discover](TanuAIModelRegistry::SyncResult result) {
                // Each publish emits changed() on its own: a handler called by the first sees the
                // new document with the old sync record.
                publishDocument(std::move(result.document));
                publishMeta(std::move(result.meta));
                discover();
            });
    };
    runThenPublish(
        alive, [registry] { return registry->loadCurrent(); },
        [this, sync](TanuAIModelRegistry::Current current) {
            publishDocument(std::move(current.document));
            publishMeta(std::move(current.meta));
            sync();
        });
}

} // namespace tanu::kit::ui
