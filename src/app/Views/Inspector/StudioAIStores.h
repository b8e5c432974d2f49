#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {
class TanuAIModelCatalogStore;
class TanuCreditsAccountStore;
} // namespace tanu::kit::ui

namespace tanu::app {

// The program's account and catalog stores for the AI settings card
// (`StudioAIStores.credits`, `StudioAIStores.catalog`), made on first read,
// so that a view handed stores of its own never creates them.
class StudioAIStores : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* credits READ credits CONSTANT)
    Q_PROPERTY(QObject* catalog READ catalog CONSTANT)

  public:
    explicit StudioAIStores(QObject* parent = nullptr) : QObject(parent) {}
    QObject* credits() const;
    QObject* catalog() const;
};

} // namespace tanu::app
