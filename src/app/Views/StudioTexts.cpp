/*
 * Turns numbers, enumerations and version fields into strings and lists of maps that QML can show
 * directly. The model is read at each call and nothing is cached, so a view has to call again to
 * pick up a changed language.
 */
#include "app/Views/StudioTexts.h"

#include "app/Models/PDFReadingTheme.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Models/PDFEditTool.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <QVariantMap>

#include <cmath>

namespace tanu::app {

StudioTexts::StudioTexts(studio::VORUdovarViewModel& model, QObject* parent) : QObject(parent), model_(model) {}

QString StudioTexts::percent(double factor) const
{
    // 1.25 gives "125%", and 0.125 gives 12.5, which rounds to "13%".
    return QString::number(std::lround(factor * 100)) + QLatin1Char('%');
}

QString StudioTexts::bytes(qint64 count) const
{
    return QString::fromStdString(kit::TanuByteFormatter::format(count));
}

QVariantList StudioTexts::editTools() const
{
    // Each map pairs the tool's raw value, which does not depend on the language, with a title
    // that does, so views should identify a tool by "tool" and not by "title".
    QVariantList tools;
    for (core::PDFEditTool tool : core::allPDFEditTools)
        tools.append(QVariantMap{{"tool", QString::fromUtf8(core::rawValue(tool))},
                                 {"icon", QString::fromUtf8(core::iconName(tool))},
                                 {"title", QString::fromStdString(core::title(tool, model_.language()))}});
    return tools;
}

QVariantList StudioTexts::readingThemes() const
{
    namespace themes = studio::PDFReadingThemes;
    QVariantList list;
    // Unlike the tools' titles, displayName() gets no language from the model.
    for (studio::PDFReadingTheme theme : themes::allCases)
        list.append(QVariantMap{{"theme", QString::fromUtf8(themes::rawValue(theme))},
                                {"icon", QString::fromUtf8(themes::iconName(theme))},
                                {"title", QString::fromStdString(themes::displayName(theme))}});
    return list;
}

QString StudioTexts::shortVersion() const
{
    return QString::fromStdString(model_.appVersion().shortVersion);
}

QString StudioTexts::buildNumber() const
{
    return QString::fromStdString(model_.appVersion().buildNumber);
}

} // namespace tanu::app
