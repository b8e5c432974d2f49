#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::app {

// What the inspector column shows for each pane selector, for QML
// (`InspectorPanes.tabs(TanuLanguage.current)`): the buttons' captions in the
// interface language and their symbols, the view type of each pane and where
// its file lies in the module, and the amber accent every pane uses.
class InspectorPanes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)

  public:
    explicit InspectorPanes(QObject* parent = nullptr);

    // The accent of the studio's product palette (deep amber).
    static QColor accentColor();
    QColor accent() const { return accentColor(); }

    // {id, title, iconName, paneType} per selector in button order; the
    // titles in the interface language of this moment (the argument only
    // makes a QML binding follow a change of language).
    Q_INVOKABLE QVariantList tabs(const QString& languageTick = {}) const;
    // The view type that shows the pane ("" for an unknown selector).
    Q_INVOKABLE QString paneType(const QString& id) const;
    // The pane's file in the module, or an empty URL while the module has
    // no such view.
    Q_INVOKABLE QUrl paneUrl(const QString& id) const;
};

} // namespace tanu::app
