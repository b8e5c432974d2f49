/*
 * Turns one stored memory summary and a language string into the pill's title, symbol, tint and
 * tooltip. Both setters store their value and emit changed(), and the getters compute from the
 * stored fields on each call, so nothing derived is cached. The static title() and tint() hold the
 * rules for a given summary; the members of the same name pass in the stored state.
 */
#include "kit-ui/Memory/TanuVirtualMemoryPillState.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit-ui/Memory/TanuMemoryValues.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/Localization/TanuText.h"
#include "kit/System/Suite/TanuSuiteApp.h"

namespace tanu::kit::ui {

TanuVirtualMemoryPillState::TanuVirtualMemoryPillState(QObject* parent) : QObject(parent) {}

void TanuVirtualMemoryPillState::setSummary(const TanuVirtualMemorySummary& summary)
{
    // There is no comparison with the old value: changed() goes out even for an equal summary. As
    // the notify signal of every property here, one emit refreshes them all.
    summary_ = summary;
    emit changed();
}

QVariantMap TanuVirtualMemoryPillState::summaryMap() const
{
    return TanuMemoryValues::toMap(summary_);
}

void TanuVirtualMemoryPillState::setSummaryMap(const QVariantMap& map)
{
    setSummary(TanuMemoryValues::summaryFromMap(map));
}

void TanuVirtualMemoryPillState::setLanguage(const QString& language)
{
    language_ = language;
    emit changed();
}

TanuLanguage TanuVirtualMemoryPillState::lang() const
{
    return TanuLanguageState::languageOf(language_);
}

std::string TanuVirtualMemoryPillState::title(const TanuVirtualMemorySummary& summary, TanuLanguage language)
{
    const std::string prefix = tanuText("VM", "Sanal Bellek", language);
    const std::string badge = summary.compactBadgeText();
    return badge.empty() ? prefix + " ON" : prefix + ": " + badge;
}

QColor TanuVirtualMemoryPillState::tint(const TanuVirtualMemorySummary& summary)
{
    if (summary.pressureLevel == "critical")
        return TanuGlass::toQColor(TanuGlassTokens::danger);
    // Tested before "warning", so an active expansion under warning pressure shows violet.
    if (summary.isRodaZAZVirtualExpansionActive())
        return TanuGlass::toQColor(TanuGlassTokens::accentViolet);
    if (summary.pressureLevel == "warning")
        return TanuGlass::toQColor(TanuGlassTokens::warning);
    return TanuGlass::toQColor(TanuGlassTokens::accentCyan);
}

QString TanuVirtualMemoryPillState::title() const
{
    return QString::fromStdString(title(summary_, lang()));
}

QString TanuVirtualMemoryPillState::symbol() const
{
    return summary_.isRodaZAZVirtualExpansionActive() ? QStringLiteral("externaldrive.badge.timemachine")
                                                      : QStringLiteral("memorychip");
}

QColor TanuVirtualMemoryPillState::tint() const
{
    return tint(summary_);
}

QString TanuVirtualMemoryPillState::tooltip() const
{
    return QString::fromStdString(tanuText("Virtual Memory active — click to open RodaZAZ",
                                           "Sanal Bellek aktif — RodaZAZ ile yönetmek için tıklayın", lang()));
}

void TanuVirtualMemoryPillState::openMemoryApp() const
{
    TanuSuiteApp(TanuSuiteApp::rodaZAZ).launch();
}

} // namespace tanu::kit::ui
