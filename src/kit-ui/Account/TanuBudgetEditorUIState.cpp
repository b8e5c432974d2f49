/*
 * Holds the text fields and messages of the budget cap editor and passes saves and removals to the
 * account store. Opening the editor copies the store's current caps into the fields; after that
 * the typed text stands by itself until it is saved, cleared or loaded again. Results arrive
 * through callbacks, and changed() tells the view to read everything anew.
 */
#include "TanuBudgetEditorUIState.h"

#include "TanuCreditsUIFormatter.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Localization/TanuText.h"

namespace tanu::kit::ui {

TanuBudgetEditorUIState::TanuBudgetEditorUIState(QObject* parent)
    : QObject(parent), languageState_(new TanuLanguageState(this))
{
    connect(languageState_, &TanuLanguageState::changed, this, &TanuBudgetEditorUIState::changed);
}

void TanuBudgetEditorUIState::setStore(TanuCreditsAccountStore* store)
{
    // Without this, a replaced store would go on triggering changed(). Before the first store
    // there is no connection and the call does nothing.
    disconnect(storeConnection_);
    store_ = store;
    if (store_)
        storeConnection_ = connect(store_, &TanuCreditsAccountStore::changed, this, &TanuBudgetEditorUIState::changed);
    emit changed();
}

void TanuBudgetEditorUIState::setLanguage(const QString& tag)
{
    language_ = tag;
    emit changed();
}

void TanuBudgetEditorUIState::setDailyLimitText(const QString& text)
{
    dailyLimitText_ = text;
    emit changed();
}

void TanuBudgetEditorUIState::setMonthlyLimitText(const QString& text)
{
    monthlyLimitText_ = text;
    emit changed();
}

QString TanuBudgetEditorUIState::t(const QString& en, const QString& tr) const
{
    return QString::fromStdString(
        tanuText(en.toStdString(), tr.toStdString(), TanuLanguageState::languageOf(language_)));
}

// True only when a cap above zero exists; a stored limit of 0 counts as none.
bool TanuBudgetEditorUIState::canClear() const
{
    if (!store_)
        return false;
    auto budget = store_->currentAppBudget();
    return budget && ((budget->dailyLimitCredits && *budget->dailyLimitCredits > 0) ||
                      (budget->monthlyLimitCredits && *budget->monthlyLimitCredits > 0));
}

// Overwrites whatever was typed, and leaves both fields without a cap when there is no store or
// budget. It emits nothing, so the caller must emit changed() afterwards.
void TanuBudgetEditorUIState::hydrate()
{
    auto budget = store_ ? store_->currentAppBudget() : std::nullopt;
    dailyLimitText_ = QString::fromStdString(
        TanuCreditsUIFormatter::editableNumberText(budget ? budget->dailyLimitCredits : std::nullopt));
    monthlyLimitText_ = QString::fromStdString(
        TanuCreditsUIFormatter::editableNumberText(budget ? budget->monthlyLimitCredits : std::nullopt));
    validationError_.clear();
}

void TanuBudgetEditorUIState::toggle()
{
    // Loads only on opening; closing leaves fields and messages as they are.
    if (!isExpanded_) {
        hydrate();
        savedNotice_.clear();
    }
    isExpanded_ = !isExpanded_;
    emit changed();
}

void TanuBudgetEditorUIState::saveCaps()
{
    validationError_.clear();
    savedNotice_.clear();
    const auto daily = TanuCreditsUIFormatter::parseLimitInput(dailyLimitText_.toStdString());
    const auto monthly = TanuCreditsUIFormatter::parseLimitInput(monthlyLimitText_.toStdString());
    // One bad field stops the whole save, so neither cap is sent alone.
    if (!daily.valid || !monthly.valid) {
        validationError_ = t("Enter valid non-negative numbers (or leave blank for unlimited).",
                             "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).");
        emit changed();
        return;
    }
    // Emitted before the request so that old messages vanish at once, even if the save is then
    // skipped because one is already running.
    emit changed();
    if (!store_ || store_->isSavingBudget())
        return;
    // The answer may come after this object is gone; the guarded pointer is then null and the
    // callback returns.
    QPointer<TanuBudgetEditorUIState> self(this);
    store_->saveAppBudget(std::nullopt, daily.value, monthly.value, std::nullopt, [self](bool ok) {
        if (!self || !ok)
            return;
        self->savedNotice_ = self->t("App limits updated.", "Uygulama limitleri güncellendi.");
        emit self->changed();
    });
}

void TanuBudgetEditorUIState::clearCaps()
{
    if (!store_)
        return;
    QPointer<TanuBudgetEditorUIState> self(this);
    store_->deleteAppBudget(std::nullopt, [self](bool ok) {
        if (!self || !ok)
            return;
        // The fields are emptied only once the removal succeeded; after a failure the typed text
        // stays.
        self->dailyLimitText_.clear();
        self->monthlyLimitText_.clear();
        self->validationError_.clear();
        self->savedNotice_ = self->t("Caps removed.", "Limitler kaldırıldı.");
        emit self->changed();
    });
}

} // namespace tanu::kit::ui
