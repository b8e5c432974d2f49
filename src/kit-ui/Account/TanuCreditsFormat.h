/*
 * Gives QML a stateless singleton through which it can reach a static C++ formatter function,
 * which it couldn't call directly.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The credits formatter for QML.
class TanuCreditsFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit TanuCreditsFormat(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE double progressFillWidth(double ratio, double availableWidth) const;
};

} // namespace tanu::kit::ui
