/*
 * Computes the texts, colour roles and lists of the credits pill and the wallet popover from the
 * account store. Nothing is cached: a change in the store or the language emits changed(), and the
 * getters work out their values afresh when QML reads them. The balance texts pass through
 * isConnected and the credits formatter, the border follows healthRole, and the summary getters
 * each take their part from summary(). The last methods pass user actions on to the store and do
 * nothing without one.
 */
#include "TanuCreditsViewState.h"

#include "TanuCreditsUIFormatter.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"

#include <QVariantMap>

namespace tanu::kit::ui {

namespace {
// Reads the bytes as UTF-8, which the Turkish letters and signs such as ≈ in these texts need.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}
} // namespace

// The language state is a child, so Qt deletes it with this object. Relaying its signal refreshes
// the texts on a language change without the store taking part.
TanuCreditsViewState::TanuCreditsViewState(QObject* parent)
    : QObject(parent), languageState_(new TanuLanguageState(this))
{
    connect(languageState_, &TanuLanguageState::changed, this, &TanuCreditsViewState::changed);
}

void TanuCreditsViewState::setStore(TanuCreditsAccountStore* store)
{
    disconnect(storeConnection_);
    store_ = store;
    if (store_)
        storeConnection_ = connect(store_, &TanuCreditsAccountStore::changed, this, &TanuCreditsViewState::changed);
    emit changed();
}

void TanuCreditsViewState::setLanguage(const QString& tag)
{
    language_ = tag;
    emit changed();
}

TanuLanguage TanuCreditsViewState::lang() const
{
    return TanuLanguageState::languageOf(language_);
}

QString TanuCreditsViewState::resolvedLanguage() const
{
    return q(std::string(lang().rawValue()));
}

QString TanuCreditsViewState::t(const QString& en, const QString& tr) const
{
    return q(tanuText(en.toStdString(), tr.toStdString(), lang()));
}

// Being signed in isn't enough, since the profile can still be absent. The balance texts
// dereference profile() only after this check.
bool TanuCreditsViewState::isConnected() const
{
    return store_ && store_->isSignedIn() && store_->profile();
}

// With 12500 available micros at 1000 per credit this gives 12.5 cr in English. When not connected
// it returns a plain word, so balanceText has to check the connection itself.
QString TanuCreditsViewState::pillLabel() const
{
    if (!isConnected())
        return t("Credits", "Kredi");
    const auto& p = *store_->profile();
    return q(TanuCreditsUIFormatter::formatCredits(
                 TanuCreditsUIFormatter::creditsFromMicros(p.availableMicros, p.creditUnitMicros), lang()) +
             " " + TanuCreditsUIFormatter::unitSuffix(lang()));
}

// The portal's host takes the place of a missing email. Just the first budget warning is appended,
// so the store's order decides which one is seen.
QString TanuCreditsViewState::pillTooltip() const
{
    const auto host = TanuCreditsAccountManager::portalHost();
    if (!isConnected())
        return q(tanuText("Connect your " + host + " shared credits wallet", host + " ortak kredi cüzdanınızı bağlayın",
                          lang()));
    const auto& p = *store_->profile();
    std::string text = pillLabel().toStdString() + " · " + (p.email ? *p.email : host);
    const auto warnings = store_->budgetWarnings();
    if (!warnings.empty())
        text += " — " + warnings.front().message;
    return q(text);
}

// A missing store counts as disconnected. Without a default case a compiler can flag a status
// added later; the final return covers a value outside the enum.
QString TanuCreditsViewState::healthRole() const
{
    switch (store_ ? store_->healthStatus() : TanuCreditsHealthStatus::disconnected) {
    case TanuCreditsHealthStatus::disconnected:
        return "textMuted";
    case TanuCreditsHealthStatus::healthy:
        return "success";
    case TanuCreditsHealthStatus::warning:
        return "warning";
    case TanuCreditsHealthStatus::critical:
        return "danger";
    }
    return "textMuted";
}

// Healthy and disconnected share the subtle border. borderOpacity compares the same role names, so
// renaming one in healthRole means changing both.
QString TanuCreditsViewState::borderRole() const
{
    const auto role = healthRole();
    return role == "warning" || role == "danger" ? role : QString("borderSubtle");
}

double TanuCreditsViewState::borderOpacity() const
{
    const auto role = healthRole();
    return role == "warning" ? 0.55 : role == "danger" ? 0.65 : 1.0;
}

// Works without a profile: the low-balance test is then skipped, and a budget warning or poor
// health still raises the mark.
bool TanuCreditsViewState::showsWarningMark() const
{
    if (!store_ || !store_->isSignedIn())
        return false;
    const auto status = store_->healthStatus();
    return (store_->profile() && store_->profile()->lowBalance) || !store_->budgetWarnings().empty() ||
           status == TanuCreditsHealthStatus::warning || status == TanuCreditsHealthStatus::critical;
}

// Answers "warning" even when no mark is due, so it has meaning only together with
// showsWarningMark.
QString TanuCreditsViewState::warningMarkRole() const
{
    return store_ && store_->healthStatus() == TanuCreditsHealthStatus::critical ? "danger" : "warning";
}

QString TanuCreditsViewState::balanceText() const
{
    return isConnected() ? pillLabel() : QString();
}

// A dollar is a million micros whatever the credit unit: 12500 micros are 12.5 credits at 1000 per
// credit, and $0.01 here.
QString TanuCreditsViewState::usdText() const
{
    if (!isConnected())
        return {};
    return q("≈ " + TanuCreditsUIFormatter::formatUSD(
                        TanuCreditsUIFormatter::usdFromMicros(store_->profile()->availableMicros)));
}

QString TanuCreditsViewState::emailText() const
{
    if (!isConnected())
        return {};
    return q(store_->profile()->email.value_or(""));
}

QString TanuCreditsViewState::heldText() const
{
    if (!isConnected() || store_->profile()->heldMicros < 1)
        return {};
    const auto& p = *store_->profile();
    return q("· " + tanuText("Held", "Bloke", lang()) + ": " +
             TanuCreditsUIFormatter::formatCredits(
                 TanuCreditsUIFormatter::creditsFromMicros(p.heldMicros, p.creditUnitMicros), lang()) +
             " " + TanuCreditsUIFormatter::unitSuffix(lang()));
}

bool TanuCreditsViewState::showsPortalLinks() const
{
    return TanuDistributionChannel::current() != TanuDistributionChannel::appStore;
}

// Built anew on each call, so every summary getter pays for a whole summary. Without a store it is
// made from an empty name, no budget and no warnings, which spares the getters a null check.
TanuAppBudgetSummary TanuCreditsViewState::summary() const
{
    if (!store_)
        return TanuAppBudgetSummary::make("", std::nullopt, {}, lang());
    return TanuAppBudgetSummary::make(store_->currentAppName(), store_->currentAppBudget(), store_->budgetWarnings(),
                                      lang());
}

QString TanuCreditsViewState::summaryTitle() const
{
    return q(summary().title);
}
QString TanuCreditsViewState::summaryBadgeText() const
{
    return q(summary().badgeText.value_or(""));
}
QString TanuCreditsViewState::summaryBadgeRole() const
{
    return toneName(summary().badgeTone);
}
QString TanuCreditsViewState::summaryNoBudgetText() const
{
    return q(summary().noBudgetText.value_or(""));
}

QVariantList TanuCreditsViewState::summaryPeriods() const
{
    QVariantList out;
    // The loop binds to a data member of the returned temporary, which keeps the whole summary
    // alive until the loop ends. An accessor function returning a reference would not give that
    // guarantee before C++23.
    for (const auto& p : summary().periods)
        out.append(QVariantMap{{"title", q(p.title)},
                               {"valueText", q(p.valueText)},
                               {"hasCap", p.hasCap},
                               {"ratio", p.ratio},
                               {"toneRole", toneName(p.tone)}});
    return out;
}

QVariantList TanuCreditsViewState::summaryWarnings() const
{
    QVariantList out;
    for (const auto& w : summary().warnings)
        out.append(QVariantMap{{"message", q(w.message)}, {"critical", w.critical}, {"toneRole", toneName(w.tone)}});
    return out;
}

void TanuCreditsViewState::appeared()
{
    if (store_)
        store_->refreshIfStale(300);
}

void TanuCreditsViewState::openTopUpPage()
{
    if (store_)
        store_->openTopUpPage(lang());
}

void TanuCreditsViewState::openBudgetsPage()
{
    if (store_)
        store_->openBudgetsPage(lang());
}

} // namespace tanu::kit::ui
