#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "kit/Localization/TanuLanguage.h"

namespace tanu::kit::ui {

// The interface language for QML, as `TanuLanguage`: `current` is the tag of
// the language every text is produced in; `changed()` follows every change of
// the language, from any thread, on the main thread.
//
// Texts: `TanuLanguage.text("Cancel", "Vazgeç", TanuLanguage.current)`; naming
// the language keeps the binding live across language changes.
class TanuLanguageState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TanuLanguage)
    QML_SINGLETON
    Q_PROPERTY(QString current READ current NOTIFY changed)
    Q_PROPERTY(bool isRTL READ isRTL NOTIFY changed)
    Q_PROPERTY(bool followsSystem READ followsSystem NOTIFY changed)

  public:
    explicit TanuLanguageState(QObject* parent = nullptr);
    ~TanuLanguageState() override;

    QString current() const;
    bool isRTL() const;
    bool followsSystem() const;

    // The text in `language` (a tag; blank or unknown: the current language),
    // from the language pack's `key` for languages other than English and Turkish.
    Q_INVOKABLE QString text(const QString& en, const QString& tr, const QString& language = {},
                             const QString& key = {}) const;

    // The language of a tag; blank or unknown tags give the current language.
    static TanuLanguage languageOf(const QString& tag);

    // Stores and applies an interface language (an unknown tag does nothing),
    // or follows the system again.
    Q_INVOKABLE void setCurrent(const QString& tag);
    Q_INVOKABLE void setFollowSystem();
    // The stored preference code ("system" when following the system).
    Q_INVOKABLE QString storedPreference() const;
    // The system's language, as the system entry names it.
    Q_INVOKABLE QString systemResolved() const;

    // About one language (blank or unknown tag: the current one).
    Q_INVOKABLE QString shortCode(const QString& tag = {}) const;
    Q_INVOKABLE QString nativeName(const QString& tag = {}) const;
    Q_INVOKABLE QString englishName(const QString& tag = {}) const;
    Q_INVOKABLE QString displayName(const QString& tag = {}) const;
    Q_INVOKABLE bool isRightToLeft(const QString& tag = {}) const;
    // Qt.RightToLeft for Arabic, Persian and Hebrew, else Qt.LeftToRight.
    Q_INVOKABLE Qt::LayoutDirection layoutDirection(const QString& tag = {}) const;
    // The locale named by the tag ("pt-BR"), for dates and numbers in a view.
    Q_INVOKABLE QLocale locale(const QString& tag = {}) const;

  signals:
    void changed();

  private:
    TanuLanguage::ObserverToken observer_ = 0;
};

} // namespace tanu::kit::ui
