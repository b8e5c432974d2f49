#pragma once

#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/Catalog/TanuAIModelCatalogStore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The program's shared account and catalog stores for its views:
// `creditsStore: TanuSharedStores.credits; catalogStore: TanuSharedStores.catalog`.
// Both are created on first use, on the main thread, and live for the process.
class TanuSharedStores : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tanu::kit::ui::TanuCreditsAccountStore* credits READ credits CONSTANT)
    Q_PROPERTY(tanu::kit::ui::TanuAIModelCatalogStore* catalog READ catalog CONSTANT)

  public:
    explicit TanuSharedStores(QObject* parent = nullptr) : QObject(parent) {}

    TanuCreditsAccountStore* credits() const;
    TanuAIModelCatalogStore* catalog() const;
};

} // namespace tanu::kit::ui
