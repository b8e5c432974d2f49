/*
 * Hands the process-wide account and catalog stores to QML, marking each as C++-owned on every
 * read so that the engine's garbage collector leaves it alone.
 */
#include "TanuSharedStores.h"

#include <QQmlEngine>

namespace tanu::kit::ui {

namespace {
template <class T> T* kept(T& store)
{
    QQmlEngine::setObjectOwnership(&store, QQmlEngine::CppOwnership); // never the engine's to delete
    return &store;
}
} // namespace

TanuCreditsAccountStore* TanuSharedStores::credits() const
{
    return kept(TanuCreditsAccountStore::shared());
}

TanuAIModelCatalogStore* TanuSharedStores::catalog() const
{
    return kept(TanuAIModelCatalogStore::shared());
}

} // namespace tanu::kit::ui
