#include "app/Views/Inspector/StudioAIStores.h"

#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/Catalog/TanuAIModelCatalogStore.h"

#include <QQmlEngine>

namespace tanu::app {

namespace {

// The shared stores live for the whole process: QML must not take them over.
QObject* kept(QObject* store)
{
    QQmlEngine::setObjectOwnership(store, QQmlEngine::CppOwnership);
    return store;
}

} // namespace

QObject* StudioAIStores::credits() const
{
    return kept(&kit::ui::TanuCreditsAccountStore::shared());
}

QObject* StudioAIStores::catalog() const
{
    return kept(&kit::ui::TanuAIModelCatalogStore::shared());
}

} // namespace tanu::app
