#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tanu::app {

// The studio's own colours for QML (`StudioStyle.accent`): the accent of its
// product palette (deep amber); the shared tokens are the kit's TanuGlass.
class StudioStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QString palette READ palette CONSTANT)

  public:
    explicit StudioStyle(QObject* parent = nullptr) : QObject(parent) {}
    static QColor accent();
    static QString palette() { return QStringLiteral("deepAmber"); }
};

} // namespace tanu::app
