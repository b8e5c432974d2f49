#pragma once

#include "TanuCreditsAccountStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

class TanuLanguageState;

// The app spending caps editor: collapsed until opened, then two cap fields
// filled from the program's current budget, Save Caps and Clear. Nothing is
// checked or sent while typing; a save checks both fields first and sends
// nothing when either is invalid. The store's isSavingBudget is the busy flag.
class TanuBudgetEditorUIState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tanu::kit::ui::TanuCreditsAccountStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed)
    Q_PROPERTY(QString dailyLimitText READ dailyLimitText WRITE setDailyLimitText NOTIFY changed)
    Q_PROPERTY(QString monthlyLimitText READ monthlyLimitText WRITE setMonthlyLimitText NOTIFY changed)
    Q_PROPERTY(QString validationError READ validationError NOTIFY changed)
    Q_PROPERTY(QString savedNotice READ savedNotice NOTIFY changed)
    Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)

  public:
    explicit TanuBudgetEditorUIState(QObject* parent = nullptr);

    TanuCreditsAccountStore* store() const { return store_; }
    void setStore(TanuCreditsAccountStore* store);
    QString language() const { return language_; }
    void setLanguage(const QString& tag);

    bool isExpanded() const { return isExpanded_; }
    QString dailyLimitText() const { return dailyLimitText_; }
    void setDailyLimitText(const QString& text);
    QString monthlyLimitText() const { return monthlyLimitText_; }
    void setMonthlyLimitText(const QString& text);
    QString validationError() const { return validationError_; }
    QString savedNotice() const { return savedNotice_; }
    // A stored daily or monthly cap above 0.
    bool canClear() const;
    bool isSaving() const { return store_ && store_->isSavingBudget(); }

    Q_INVOKABLE QString t(const QString& en, const QString& tr) const;
    // Opening fills the fields from the current budget and clears the messages.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void saveCaps();
    Q_INVOKABLE void clearCaps();

  signals:
    void changed();

  private:
    void hydrate();

    QPointer<TanuCreditsAccountStore> store_;
    QMetaObject::Connection storeConnection_;
    QString language_;
    TanuLanguageState* languageState_ = nullptr;
    bool isExpanded_ = false;
    QString dailyLimitText_;
    QString monthlyLimitText_;
    QString validationError_;
    QString savedNotice_;
};

} // namespace tanu::kit::ui
