/*
 * Maps each inspector selector to its caption, symbol, view type name and QML resource. viewType()
 * is the one table behind both tabs() and paneType(), and paneUrl() builds on paneType(), so the
 * three agree on which view belongs to a selector.
 */
#include "app/Views/Inspector/InspectorPanes.h"

#include "app/Models/PDFInspectorTab.h"
#include "kit/Design/TanuProductPalette.h"

#include <QFile>
#include <QVariantMap>

namespace tanu::app {

using studio::PDFInspectorTab;
namespace tabs = studio::PDFInspectorTabs;

namespace {

// The names double as file names in paneUrl(), so renaming a view's QML file means changing its
// entry here too.
const char* viewType(PDFInspectorTab tab)
{
    switch (tab) {
    case PDFInspectorTab::edit:
        return "EditInspectorView";
    case PDFInspectorTab::organize:
        return "OrganizeInspectorView";
    case PDFInspectorTab::compressOCR:
        return "CompressionOCRInspectorView";
    case PDFInspectorTab::securityRedact:
        return "SecurityRedactInspectorView";
    case PDFInspectorTab::diff:
        return "DiffInspectorView";
    case PDFInspectorTab::aiAssistant:
        return "AIAssistantInspectorView";
    }
    return "";
}

} // namespace

InspectorPanes::InspectorPanes(QObject* parent) : QObject(parent) {}

QColor InspectorPanes::accentColor()
{
    const kit::TanuColor c = kit::accentColor(kit::TanuProductPalette::deepAmber);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

QVariantList InspectorPanes::tabs(const QString&) const
{
    QVariantList list;
    // The qualifier tabs:: still finds the namespace alias inside this method of the same name,
    // because lookup before :: ignores functions.
    for (PDFInspectorTab tab : tabs::allCases) {
        list.push_back(QVariantMap{{"id", QString::fromUtf8(tabs::rawValue(tab).data())},
                                   {"title", QString::fromStdString(tabs::title(tab))},
                                   {"iconName", QString::fromUtf8(tabs::iconName(tab).data())},
                                   {"paneType", QString::fromLatin1(viewType(tab))}});
    }
    return list;
}

QString InspectorPanes::paneType(const QString& id) const
{
    auto tab = tabs::fromRawValue(id.toStdString());
    return tab ? QString::fromLatin1(viewType(*tab)) : QString();
}

QUrl InspectorPanes::paneUrl(const QString& id) const
{
    const QString type = paneType(id);
    if (type.isEmpty())
        return {};
    // QFile reads resources under ":/", while a QML URL needs "qrc:/". Prefixing "qrc" to the
    // checked path turns ":/qt/…/EditInspectorView.qml" into "qrc:/qt/…/EditInspectorView.qml".
    const QString path = QStringLiteral(":/qt/qml/TanuStudio/Inspector/") + type + QStringLiteral(".qml");
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

} // namespace tanu::app
