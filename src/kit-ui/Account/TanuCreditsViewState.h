/*
 * Declares a QML object that stores no display values: its getters compute them from the store and
 * the language. All properties share one change signal, so a single emission makes bound
 * expressions read everything again, and getters must stay free of side effects. The store is set
 * from outside, isn't owned here and may be null, a case the getters have to answer for as well.
 */
#pragma once

#include "TanuAppBudgetSummary.h"
#include "TanuCreditsAccountStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// Only a pointer is held here, so a forward declaration is enough; the .cpp includes the full
// type.
class TanuLanguageState;

// What the credits pill and the wallet popover show, derived from the
// account store on every read: texts in the view's language (its own tag, or
// the current language when empty), health colours as glass-token names, the
// balance lines and the spending summary. `changed()` follows the store and
// every language change.
class TanuCreditsViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tanu::kit::ui::TanuCreditsAccountStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString resolvedLanguage READ resolvedLanguage NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(QString pillLabel READ pillLabel NOTIFY changed)
    Q_PROPERTY(QString pillTooltip READ pillTooltip NOTIFY changed)
    Q_PROPERTY(QString healthRole READ healthRole NOTIFY changed)
    Q_PROPERTY(QString borderRole READ borderRole NOTIFY changed)
    Q_PROPERTY(double borderOpacity READ borderOpacity NOTIFY changed)
    Q_PROPERTY(bool showsWarningMark READ showsWarningMark NOTIFY changed)
    Q_PROPERTY(QString warningMarkRole READ warningMarkRole NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(QString usdText READ usdText NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText NOTIFY changed)
    Q_PROPERTY(QString heldText READ heldText NOTIFY changed)
    Q_PROPERTY(bool showsPortalLinks READ showsPortalLinks NOTIFY changed)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY changed)
    Q_PROPERTY(QString summaryBadgeText READ summaryBadgeText NOTIFY changed)
    Q_PROPERTY(QString summaryBadgeRole READ summaryBadgeRole NOTIFY changed)
    Q_PROPERTY(QVariantList summaryPeriods READ summaryPeriods NOTIFY changed)
    Q_PROPERTY(QString summaryNoBudgetText READ summaryNoBudgetText NOTIFY changed)
    Q_PROPERTY(QVariantList summaryWarnings READ summaryWarnings NOTIFY changed)

  public:
    explicit TanuCreditsViewState(QObject* parent = nullptr);

    // Null until a store is set, and again once that store has been destroyed.
    TanuCreditsAccountStore* store() const { return store_; }
    void setStore(TanuCreditsAccountStore* store);
    QString language() const { return language_; }
    void setLanguage(const QString& tag);
    // The tag that language_ resolves to, whereas language() returns it as set, possibly empty.
    QString resolvedLanguage() const;
    TanuLanguage lang() const;

    bool isConnected() const;
    QString pillLabel() const;
    QString pillTooltip() const;
    QString healthRole() const;
    QString borderRole() const;
    double borderOpacity() const;
    bool showsWarningMark() const;
    QString warningMarkRole() const;
    QString balanceText() const;
    QString usdText() const;
    QString emailText() const;
    QString heldText() const;
    bool showsPortalLinks() const;
    QString summaryTitle() const;
    QString summaryBadgeText() const;
    QString summaryBadgeRole() const;
    QVariantList summaryPeriods() const;
    QString summaryNoBudgetText() const;
    QVariantList summaryWarnings() const;

    // A QML binding that calls this isn't re-evaluated by changed() alone; it must also read a
    // property, such as resolvedLanguage, to follow the language.
    Q_INVOKABLE QString t(const QString& en, const QString& tr) const;
    // The view came on screen: refresh when the data is five minutes old.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void openTopUpPage();
    Q_INVOKABLE void openBudgetsPage();

  signals:
    // A new getter that depends on other state needs this emitted when that state changes, or QML
    // keeps the old value.
    void changed();

  private:
    TanuAppBudgetSummary summary() const;

    // Becomes null by itself when the store is deleted, so test it before each use.
    QPointer<TanuCreditsAccountStore> store_;
    // Kept so that setStore can cut the old store's relay and nothing else.
    QMetaObject::Connection storeConnection_;
    // Stored as given; lang() resolves it on each read.
    QString language_;
    // Created in the constructor and used there for its change signal; lang() goes through the
    // static languageOf instead.
    TanuLanguageState* languageState_ = nullptr;
};

} // namespace tanu::kit::ui
