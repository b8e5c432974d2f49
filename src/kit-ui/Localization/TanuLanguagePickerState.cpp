/*
 * Backs a language menu that offers "follow the system" beside the fixed languages. The choice
 * itself is stored through TanuLanguage, while isFollowingSystem_ caches whether the system option
 * is in force, so that marking rows need not read the preference each time. choose() updates both
 * and signals, and syncFromDefaults() refreshes the cache when the preference was changed
 * elsewhere.
 */
#include "kit-ui/Localization/TanuLanguagePickerState.h"

#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Localization/TanuLanguage.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <QVariantMap>

namespace tanu::kit::ui {

TanuLanguagePickerState::TanuLanguagePickerState(QObject* parent)
    : QObject(parent), isFollowingSystem_(storedFollowsSystem())
{
}

bool TanuLanguagePickerState::storedFollowsSystem()
{
    return platform::unicode::equalsCaseInsensitive(TanuLanguage::storedPreferenceCode(),
                                                    TanuLanguage::systemPreferenceCode);
}

// Compares before signalling, so repeated calls with an unchanged preference cause no QML updates.
void TanuLanguagePickerState::syncFromDefaults()
{
    const bool follows = storedFollowsSystem();
    if (follows == isFollowingSystem_)
        return;
    isFollowingSystem_ = follows;
    emit changed();
}

// The words follow the language passed in, while the name in brackets is the system language's own
// name for itself. With "en" the label reads "System Language (…)".
QString TanuLanguagePickerState::systemMenuLabel(const QString& language)
{
    const std::string words = tanuText("System Language", "Sistem Dili", TanuLanguageState::languageOf(language));
    return QString::fromStdString(words + " (" + std::string(TanuLanguage::systemResolved().nativeName()) + ")");
}

// Every row carries the same three keys, the divider included, so a delegate can read them without
// checking the kind first.
QVariantList TanuLanguagePickerState::entries(const QString& language) const
{
    QVariantList list;
    list.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("system")},
                            {QStringLiteral("code"), QString::fromLatin1(TanuLanguage::systemPreferenceCode)},
                            {QStringLiteral("text"), systemMenuLabel(language)}});
    list.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("divider")},
                            {QStringLiteral("code"), QString()},
                            {QStringLiteral("text"), QString()}});
    for (const TanuLanguage entry : TanuLanguage::sortedCases())
        list.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("language")},
                                {QStringLiteral("code"), QString::fromUtf8(entry.rawValue())},
                                {QStringLiteral("text"), QString::fromStdString(entry.displayName())}});
    return list;
}

// While the system is followed, only its row is marked, even if the language in use has a row too.
// With language "en", the "en" row is marked only once following is off.
bool TanuLanguagePickerState::isMarked(const QString& code, const QString& language) const
{
    if (code == QLatin1String(TanuLanguage::systemPreferenceCode))
        return isFollowingSystem_;
    return !isFollowingSystem_ && code == language;
}

void TanuLanguagePickerState::choose(const QString& code)
{
    if (code == QLatin1String(TanuLanguage::systemPreferenceCode)) {
        // The flag is set and signalled before the preference is applied, so the mark moves to the
        // system row at once.
        isFollowingSystem_ = true;
        emit changed();
        // Listeners of selected receive the code of the language the system resolves to, not the
        // system option's own code, so they can use it directly.
        TanuLanguage::applyFollowSystem(
            [this] { emit selected(QString::fromUtf8(TanuLanguage::systemResolved().rawValue())); });
        return;
    }
    const auto language = TanuLanguage::fromRawValue(code.toStdString());
    // An unknown code leaves the stored language, the flag and the marks as they were, and sends
    // no signal.
    if (!language)
        return;
    // Runs before both signals, so their handlers run after the new language has been set.
    TanuLanguage::setCurrent(*language);
    isFollowingSystem_ = false;
    emit changed();
    emit selected(code);
}

} // namespace tanu::kit::ui
