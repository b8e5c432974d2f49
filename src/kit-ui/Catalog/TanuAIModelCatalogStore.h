#pragma once

#include "kit/Cloud/Catalog/TanuAIDiscoveredLocalModel.h"
#include "kit/Cloud/Catalog/TanuAIModelCatalogDocument.h"
#include "kit/Cloud/Catalog/TanuAIModelSyncMeta.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tanu::kit {
class TanuAIModelRegistry;
}

namespace tanu::kit::ui {

// What the views see of the AI model catalog: the current document, its
// sync record, the models found on the local model servers and whether a
// refresh runs. Every member is used on the main thread; the registry's
// work runs on worker threads and its results are published here between
// the waits, each assignment announced by changed().
//
// A refresh publishes the cached (or fallback) catalog first, then the
// result of the sync, then (when asked) the local models; a refresh asked
// for while one runs is dropped.
class TanuAIModelCatalogStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY changed)
    Q_PROPERTY(int modelCount READ modelCount NOTIFY changed)
    Q_PROPERTY(int discoveredLocalModelCount READ discoveredLocalModelCount NOTIFY changed)
    Q_PROPERTY(QString catalogVersion READ catalogVersion NOTIFY changed)
    Q_PROPERTY(QString origin READ originText NOTIFY changed)

  public:
    static constexpr const char* defaultOllamaBaseURL = "http://127.0.0.1:11434";
    static constexpr const char* defaultLMStudioBaseURL = "http://127.0.0.1:1234/v1";

    // Reads the fallback catalog now; the record names the built-in address.
    explicit TanuAIModelCatalogStore(std::shared_ptr<TanuAIModelRegistry> registry,
                                     std::string ollamaBaseURL = defaultOllamaBaseURL,
                                     std::string lmStudioBaseURL = defaultLMStudioBaseURL, QObject* parent = nullptr);
    // A sample store for pictures and view tests (QML creates stores this
    // way): the fallback catalog, no local models, and it never refreshes.
    // Views of the program get the shared store (TanuSharedStores.catalog).
    explicit TanuAIModelCatalogStore(QObject* parent = nullptr);
    ~TanuAIModelCatalogStore() override;

    // Over TanuAIModelRegistry::shared(); created on first use, on the main thread.
    static TanuAIModelCatalogStore& shared();

    const TanuAIModelCatalogDocument& document() const { return document_; }
    const TanuAIModelSyncMeta& meta() const { return meta_; }
    const std::vector<TanuAIDiscoveredLocalModel>& discoveredLocalModels() const { return discoveredLocalModels_; }
    bool isSyncing() const { return isSyncing_; }

    // The settings card: (false, true) each time it is shown, (true, true)
    // from "Update Model List". `done` runs when the refresh ends (not for a
    // dropped one).
    void refresh(bool force, bool discoverLocal, std::function<void()> done);
    Q_INVOKABLE void refresh(bool force, bool discoverLocal) { refresh(force, discoverLocal, {}); }

    // Sample state for pictures; a previewed store never refreshes. Keys:
    // "catalog" (a catalog document as JSON text; absent: the fallback),
    // "localModels" (maps of providerId, apiModelId, displayName, sizeBytes),
    // "syncing".
    Q_INVOKABLE void preview(const QVariantMap& state);

    int modelCount() const { return static_cast<int>(document_.models.size()); }
    int discoveredLocalModelCount() const { return static_cast<int>(discoveredLocalModels_.size()); }
    QString catalogVersion() const { return QString::fromStdString(document_.catalogVersion); }
    QString originText() const;

  signals:
    void changed();

  private:
    void publishDocument(TanuAIModelCatalogDocument document);
    void publishMeta(TanuAIModelSyncMeta meta);
    void setSyncing(bool syncing);

    std::shared_ptr<TanuAIModelRegistry> registry_;
    std::string ollamaBaseURL_;
    std::string lmStudioBaseURL_;
    TanuAIModelCatalogDocument document_;
    TanuAIModelSyncMeta meta_;
    std::vector<TanuAIDiscoveredLocalModel> discoveredLocalModels_;
    bool isSyncing_ = false;
    bool previewOnly_ = false;
    // Work posted back after the store is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tanu::kit::ui
