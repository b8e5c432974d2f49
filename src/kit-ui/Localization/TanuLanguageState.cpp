/*
 * Gives QML the shared interface language and lookups by tag, as thin conversions between Qt
 * strings and `TanuLanguage`. The object holds no language of its own: each getter asks again, and
 * `changed()`, emitted through the observer registered in the constructor, tells bindings when to
 * do so. Calls that take a tag resolve it through `languageOf()`, except `setCurrent()`, which
 * must not fall back.
 */
#include "kit-ui/Localization/TanuLanguageState.h"

#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuMainExecutor.h"

#include <QPointer>

namespace tanu::kit::ui {

TanuLanguageState::TanuLanguageState(QObject* parent) : QObject(parent)
{
    // The observer may run on another thread and the posted task runs later still, so the task
    // tests a QPointer instead of using `this`: once the object is gone, it emits nothing.
    QPointer<TanuLanguageState> self(this);
    observer_ = TanuLanguage::addChangeObserver([self](TanuLanguage) {
        TanuMainExecutor::post([self] {
            if (self)
                emit self->changed();
        });
    });
}

TanuLanguageState::~TanuLanguageState()
{
    TanuLanguage::removeChangeObserver(observer_);
}

QString TanuLanguageState::current() const
{
    return QString::fromUtf8(TanuLanguage::current().rawValue());
}

bool TanuLanguageState::isRTL() const
{
    return TanuLanguage::current().isRTL();
}

bool TanuLanguageState::followsSystem() const
{
    return TanuLanguage::isFollowingSystem();
}

TanuLanguage TanuLanguageState::languageOf(const QString& tag)
{
    return TanuLanguage::fromRawValue(tag.toStdString()).value_or(TanuLanguage::current());
}

QString TanuLanguageState::text(const QString& en, const QString& tr, const QString& language, const QString& key) const
{
    std::optional<std::string> packKey;
    // An empty key is passed on as no key at all, so `tanuText` is not asked to look up an entry
    // of that name.
    if (!key.isEmpty())
        packKey = key.toStdString();
    return QString::fromStdString(tanuText(en.toStdString(), tr.toStdString(), packKey, languageOf(language)));
}

} // namespace tanu::kit::ui

namespace tanu::kit::ui {

void TanuLanguageState::setCurrent(const QString& tag)
{
    // Nothing is emitted here; `changed()` comes back through the observer, so a change made from
    // C++ and one made from QML take the same path.
    if (const auto language = TanuLanguage::fromRawValue(tag.toStdString()))
        TanuLanguage::setCurrent(*language);
}

void TanuLanguageState::setFollowSystem()
{
    TanuLanguage::setFollowSystem();
}

QString TanuLanguageState::storedPreference() const
{
    return QString::fromStdString(TanuLanguage::storedPreferenceCode());
}

QString TanuLanguageState::systemResolved() const
{
    return QString::fromUtf8(TanuLanguage::systemResolved().rawValue());
}

QString TanuLanguageState::shortCode(const QString& tag) const
{
    return QString::fromStdString(languageOf(tag).shortCode());
}

QString TanuLanguageState::nativeName(const QString& tag) const
{
    return QString::fromUtf8(languageOf(tag).nativeName());
}

QString TanuLanguageState::englishName(const QString& tag) const
{
    return QString::fromUtf8(languageOf(tag).englishName());
}

QString TanuLanguageState::displayName(const QString& tag) const
{
    return QString::fromStdString(languageOf(tag).displayName());
}

bool TanuLanguageState::isRightToLeft(const QString& tag) const
{
    return languageOf(tag).isRTL();
}

Qt::LayoutDirection TanuLanguageState::layoutDirection(const QString& tag) const
{
    return isRightToLeft(tag) ? Qt::RightToLeft : Qt::LeftToRight;
}

QLocale TanuLanguageState::locale(const QString& tag) const
{
    return QLocale(QString::fromUtf8(languageOf(tag).rawValue()));
}

} // namespace tanu::kit::ui
