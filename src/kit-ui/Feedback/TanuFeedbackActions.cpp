/*
 * Answers the QML feedback and about views by converting between Qt types and the kit's own
 * strings, enums and colors; the object itself holds no state. Arguments from QML are first mapped
 * to kit values, with a fallback for unknown kinds and palettes, and the kit's answer is then
 * turned back into a Qt type. The one shared piece is a process-wide launcher override behind a
 * mutex. workspace() reads it whenever it builds a Workspace, and openInBrowser() goes through
 * workspace(), so an override set beforehand applies there too.
 */
#include "TanuFeedbackActions.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit-ui/Text/TanuTextStyle.h"
#include "kit/Cloud/Feedback/TanuFeedbackService.h"
#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuProductPalette.h"
#include "kit/Localization/TanuText.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <optional>

namespace tanu::kit::ui {

namespace {

std::mutex launcherLock;
// Returns a reference without locking, so callers hold launcherLock for as long as they use it. An
// empty optional means the system launcher. The function-local static is built on first use and so
// does not depend on initialization order between source files.
std::optional<platform::Workspace::Launcher>& launcherOverride()
{
    static std::optional<platform::Workspace::Launcher> launcher;
    return launcher;
}

// The channels go in as fractions, where 1.0 is full intensity, not as 0 to 255 values.
QColor qColor(const TanuColor& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

TanuFeedbackKind kindOf(const QString& kind)
{
    return tanuFeedbackKindFromRawValue(kind.toStdString()).value_or(TanuFeedbackKind::feature);
}

TanuProductPalette paletteOf(const QString& palette)
{
    return productPaletteFromRawValue(palette.toStdString()).value_or(TanuProductPalette::deepViolet);
}

} // namespace

TanuFeedbackActions::TanuFeedbackActions(QObject* parent) : QObject(parent) {}

platform::Workspace TanuFeedbackActions::workspace()
{
    std::lock_guard lock(launcherLock);
    // value_or() copies the stored launcher, so the returned Workspace is not affected by a later
    // setLauncher() or resetLauncher().
    return platform::Workspace(launcherOverride().value_or(platform::Workspace::systemLauncher()));
}

void TanuFeedbackActions::setLauncher(platform::Workspace::Launcher launcher)
{
    std::lock_guard lock(launcherLock);
    launcherOverride() = std::move(launcher);
}

void TanuFeedbackActions::resetLauncher()
{
    std::lock_guard lock(launcherLock);
    launcherOverride().reset();
}

QStringList TanuFeedbackActions::kinds() const
{
    QStringList result;
    for (auto kind : allTanuFeedbackKinds) {
        // The length is passed explicitly, so the raw value need not end in a zero byte.
        result << QString::fromUtf8(rawValue(kind).data(), static_cast<int>(rawValue(kind).size()));
    }
    return result;
}

QString TanuFeedbackActions::kindTitle(const QString& kind, const QString& language) const
{
    return QString::fromStdString(title(kindOf(kind), TanuLanguageState::languageOf(language)));
}

QString TanuFeedbackActions::kindSymbol(const QString& kind) const
{
    const auto symbol = symbolName(kindOf(kind));
    return QString::fromUtf8(symbol.data(), static_cast<int>(symbol.size()));
}

void TanuFeedbackActions::openInBrowser(const QString& appName, const QString& shortVersion, const QString& buildNumber,
                                        const QString& kind, const QString& language, const QString& baseUrl) const
{
    // Checked in debug builds only; QT_NO_DEBUG compiles the assertion out.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    std::optional<std::string> base;
    // Only an empty string leaves the base unset. A string of spaces is passed on as it is.
    if (!baseUrl.isEmpty()) {
        base = baseUrl.toStdString();
    }
    TanuFeedbackService::openInBrowser(appName.toStdString(),
                                       TanuAppVersion{shortVersion.toStdString(), buildNumber.toStdString()},
                                       kindOf(kind), TanuLanguageState::languageOf(language), base, workspace());
}

QString TanuFeedbackActions::buttonLabel(const QString& language) const
{
    return QString::fromStdString(
        tanuText("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", TanuLanguageState::languageOf(language)));
}

QString TanuFeedbackActions::buttonTooltip(const QString& language) const
{
    return QString::fromStdString(tanuText("Listening to you — Report a bug or share an idea",
                                           "Sizi dinliyoruz — Hata bildir veya fikir paylaş",
                                           TanuLanguageState::languageOf(language)));
}

QString TanuFeedbackActions::versionBadgeHelp(const QString& shortVersion, const QString& buildNumber,
                                              const QString& language) const
{
    // Formatted once and used in both variants, since both sentences are built before tanuText()
    // picks one.
    const std::string detail = TanuAppVersion{shortVersion.toStdString(), buildNumber.toStdString()}.detailedDisplay();
    return QString::fromStdString(tanuText("Version " + detail + " — Click to view Release History & Logs",
                                           "Sürüm " + detail + " — Sürüm Geçmişi ve Logları görmek için tıklayın",
                                           TanuLanguageState::languageOf(language)));
}

QString TanuFeedbackActions::identityFor(const QString& appName) const
{
    const auto identity = TanuAppIdentity::resolve(appName.toStdString());
    return identity ? QString::fromUtf8(identity->rawValue().data(), static_cast<int>(identity->rawValue().size()))
                    : QString();
}

QColor TanuFeedbackActions::accent(const QString& palette) const
{
    return qColor(accentColor(paletteOf(palette)));
}

QFont TanuFeedbackActions::font(const QString& style, int weight, bool monospacedDigits) const
{
    QFont font = TanuTextStyle::fontFor(style.toStdString(), monospacedDigits);
    // Set after fontFor(), so it replaces the weight that came with the style. The cast does not
    // check the number, so callers pass one of QFont's weights.
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont TanuFeedbackActions::systemFont(double size, int weight, bool monospacedDigits) const
{
    QFont font = TanuTextStyle::sizedFont(size, weight);
    if (monospacedDigits) {
        // Swaps only the family list; the size and weight from sizedFont() stay.
        font.setFamilies({QString::fromLatin1(TanuTextStyle::monospacedDigitFamily)});
    }
    return font;
}

bool TanuFeedbackActions::isRightToLeft(const QString& language) const
{
    return TanuLanguageState::languageOf(language).isRTL();
}

} // namespace tanu::kit::ui
