/*
 * Works out which product the brand mark shows, whether it appears as a lockup, and the lockup's
 * measures from one size. The lockup decision rests on shownApp(): an empty product rules it out
 * before the flag or the size is looked at.
 */
#include "kit-ui/Brand/TanuBrandMarkRules.h"

#include "kit/Design/TanuAppIdentity.h"

#include <algorithm>
#include <cmath>

namespace tanu::kit::ui {

TanuBrandMarkRules::TanuBrandMarkRules(QObject* parent) : QObject(parent) {}

double TanuBrandMarkRules::suiteMarkSize(double size)
{
    return std::ceil(size * 1.18);
}

double TanuBrandMarkRules::lockupSpacing(double size)
{
    // The floor governs small sizes: 18 gives round(4.32) = 4, raised to 5, while 32 gives 8.
    return std::max(std::round(size * 0.24), 5.0);
}

double TanuBrandMarkRules::hairlineHeight(double size)
{
    return std::max(std::round(size * 0.62), 12.0);
}

std::optional<QString> TanuBrandMarkRules::currentApp()
{
    if (const auto app = TanuAppIdentity::current())
        return QString::fromUtf8(app->rawValue());
    return std::nullopt;
}

QString TanuBrandMarkRules::shownApp(const QString& style, const QString& app)
{
    if (style == QLatin1String("app"))
        return TanuAppIdentity::fromRawValue(app.toStdString()) ? app : QString();
    if (style == QLatin1String("currentApp"))
        return currentApp().value_or(QString());
    return {};
}

bool TanuBrandMarkRules::rendersSuiteLockup(const QString& shownApp, std::optional<bool> showSuiteMark, double size)
{
    if (shownApp.isEmpty())
        return false;
    return showSuiteMark.value_or(size >= lockupMinSize);
}

bool TanuBrandMarkRules::rendersSuiteLockup(const QString& style, const QString& app, const QVariant& showSuiteMark,
                                            double size)
{
    std::optional<bool> flag;
    // Only a real bool counts as given. Any other type, such as a number or an undefined value
    // from QML, is not converted and leaves the choice to the size.
    if (showSuiteMark.typeId() == QMetaType::Bool)
        flag = showSuiteMark.toBool();
    return rendersSuiteLockup(shownApp(style, app), flag, size);
}

} // namespace tanu::kit::ui
