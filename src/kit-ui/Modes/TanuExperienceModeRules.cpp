/*
 * Lets QML use the experience modes as strings. Each call turns names into enum values, leaves the
 * decision to `TanuExperienceModes` and turns the result back into a name or text. Names that are
 * not recognised raise no error: they are dropped from lists, and for a single mode they give an
 * empty string or a fallback. The object keeps no state of its own, so the mode, list and language
 * come in as arguments.
 */
#include "kit-ui/Modes/TanuExperienceModeRules.h"

#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Localization/TanuText.h"

namespace tanu::kit::ui {

TanuExperienceModeRules::TanuExperienceModeRules(QObject* parent) : QObject(parent) {}

QStringList TanuExperienceModeRules::names(const std::vector<TanuExperienceMode>& modes)
{
    QStringList list;
    for (auto mode : modes)
        list << QString::fromUtf8(TanuExperienceModes::rawValue(mode));
    return list;
}

// Keeps the order and any repeats of the names it knows; the result may be empty, which each
// caller handles in its own way.
std::vector<TanuExperienceMode> TanuExperienceModeRules::modesOf(const QStringList& names)
{
    std::vector<TanuExperienceMode> modes;
    for (const auto& name : names)
        if (const auto mode = TanuExperienceModes::fromRawValue(name.toStdString()))
            modes.push_back(*mode);
    return modes;
}

QStringList TanuExperienceModeRules::offered(const QStringList& modes) const
{
    const auto known = modesOf(modes);
    // "easy", "other" gives "easy" alone, while "other" by itself gives "easy", "pro".
    return names(known.empty() ? TanuExperienceModes::twoTier() : known);
}

QString TanuExperienceModeRules::title(const QString& mode, const QString& language) const
{
    const auto m = TanuExperienceModes::fromRawValue(mode.toStdString());
    return m ? QString::fromStdString(TanuExperienceModes::title(*m, TanuLanguageState::languageOf(language)))
             : QString();
}

QString TanuExperienceModeRules::symbolName(const QString& mode) const
{
    const auto m = TanuExperienceModes::fromRawValue(mode.toStdString());
    return m ? QString::fromUtf8(TanuExperienceModes::symbolName(*m)) : QString();
}

QString TanuExperienceModeRules::next(const QString& mode, const QStringList& modes) const
{
    const auto m = TanuExperienceModes::fromRawValue(mode.toStdString());
    const auto list = modesOf(modes);
    if (!m)
        return names(list.empty() ? TanuExperienceModes::twoTier() : list).first();
    // An empty `list` can be passed on, as `TanuExperienceModes::next` reads it as Easy, Pro.
    return QString::fromUtf8(TanuExperienceModes::rawValue(TanuExperienceModes::next(*m, list)));
}

QString TanuExperienceModeRules::clamped(const QString& mode, const QStringList& modes) const
{
    // An unknown name counts as Easy before clamping, so with "pro", "ultra" offered it ends as
    // "pro", the first of the list.
    const auto m = TanuExperienceModes::fromRawValue(mode.toStdString()).value_or(TanuExperienceMode::easy);
    return QString::fromUtf8(TanuExperienceModes::rawValue(TanuExperienceModes::clamped(m, modesOf(modes))));
}

QString TanuExperienceModeRules::tooltip(int modeCount, const QString& language) const
{
    const auto l = TanuLanguageState::languageOf(language);
    // Counts of 0 and 1 also get the two-mode text.
    if (modeCount <= 2)
        return QString::fromStdString(tanuText("Switch between Easy (clean) and Pro (full studio) modes · Ctrl+Shift+E",
                                               "Kolay (sade) ve Pro (tam stüdyo) modları arasında geç · Ctrl+Shift+E",
                                               l));
    return QString::fromStdString(tanuText("Switch between Easy, Pro, and Ultra Studio modes · Ctrl+Shift+E",
                                           "Kolay, Pro ve Ultra Stüdyo modları arasında geç · Ctrl+Shift+E", l));
}

} // namespace tanu::kit::ui
