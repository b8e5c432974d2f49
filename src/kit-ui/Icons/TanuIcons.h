#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The icon table for QML: `TanuIcons.glyph("globe")` is the text that draws
// the symbol in `TanuIcons.fontFamily`. Used by TanuIcon; views name symbols
// through `TanuIcon { name: "globe" }`.
class TanuIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QStringList symbols READ symbols CONSTANT)

  public:
    explicit TanuIcons(QObject* parent = nullptr);

    QString fontFamily() const;
    // Every symbol of the table, sorted.
    QStringList symbols() const;
    // True when the table maps the symbol.
    Q_INVOKABLE bool has(const QString& symbol) const;
    // The glyph's text; empty for an unmapped symbol, which is logged once.
    Q_INVOKABLE QString glyph(const QString& symbol) const;
};

} // namespace tanu::kit::ui
