#pragma once

#include "kit-ui/Menu/TanuMenuElement.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// Menu elements for a QML menu: `open()` asks every title and test anew (as
// opening a menu does) and returns maps of `kind` ("item", "divider",
// "submenu"), `title`, `enabled`, `hidden`, `shortcut`; `trigger(i)` runs the
// i-th element of the last opened list. The Language submenu by default:
// `current` is the language to show as chosen (a tag), `select` tells the
// language a choice resulted in.
class TanuMenuElementList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)

  public:
    explicit TanuMenuElementList(QObject* parent = nullptr);
    // Any submenu element's contents.
    void setSubmenu(TanuMenuElement submenu);

    QString current() const { return current_; }
    void setCurrent(const QString& current);
    QString title() const;

    Q_INVOKABLE QVariantList open();
    Q_INVOKABLE void trigger(int index);

    static QVariantMap describe(const TanuMenuElement& element);

  signals:
    void currentChanged();
    void select(const QString& language);

  private:
    QString current_;
    TanuMenuElement submenu_;
    std::vector<TanuMenuElement> opened_;
};

} // namespace tanu::kit::ui
