#include "app/Views/Inspector/DiffInspectorState.h"

#include "app/Models/VORUdovarViewModel.h"

#include <fmt/format.h>

namespace tanu::app {

QVariantList DiffInspectorState::otherTabs() const
{
    QVariantList list;
    if (!hasTab())
        return list;
    for (const auto& other : model()->tabs())
        if (other->id() != tab()->id())
            list.append(QVariantMap{{"id", other->idText()}, {"title", other->titleText()}});
    return list;
}

bool DiffInspectorState::hasReport() const
{
    return hasTab() && tab()->diffReport().has_value();
}

QString DiffInspectorState::targetText() const
{
    if (!hasTab() || !tab()->diffTargetTitle())
        return {};
    const std::string& title = *tab()->diffTargetTitle();
    return t("vs " + title, "karşılaştırılan: " + title);
}

QString DiffInspectorState::addedBadge() const
{
    return hasReport() ? QString::fromStdString(fmt::format("+{}", tab()->diffReport()->totalAdded())) : QString();
}

QString DiffInspectorState::removedBadge() const
{
    return hasReport() ? QString::fromStdString(fmt::format("-{}", tab()->diffReport()->totalRemoved())) : QString();
}

QString DiffInspectorState::changedPagesBadge() const
{
    if (!hasReport())
        return {};
    auto n = tab()->diffReport()->changedPageCount();
    return t(fmt::format("{} pg changed", n), fmt::format("{} sayfa fark", n));
}

QVariantList DiffInspectorState::pages() const
{
    QVariantList list;
    if (!hasReport())
        return list;
    bool changesOnly = model()->tools().showChangedDiffLinesOnly();
    for (const auto& page : tab()->diffReport()->pages) {
        bool changed = page.addedCount() > 0 || page.removedCount() > 0;
        if (changesOnly && !changed)
            continue;
        QVariantList lines;
        for (const auto& segment : page.segments()) {
            using Kind = core::PDFDiffSegment::Kind;
            if (segment.kind == Kind::unchanged && changesOnly)
                continue;
            QString kind = segment.kind == Kind::added     ? QStringLiteral("added")
                           : segment.kind == Kind::removed ? QStringLiteral("removed")
                                                           : QStringLiteral("unchanged");
            // Removed lines take the minus sign U+2212, not the badge's hyphen-minus.
            QString prefix = segment.kind == Kind::added     ? QStringLiteral("+")
                             : segment.kind == Kind::removed ? QStringLiteral("\u2212")
                                                             : QString();
            lines.append(
                QVariantMap{{"kind", kind}, {"prefix", prefix}, {"text", QString::fromStdString(segment.line)}});
        }
        auto number = page.pageIndex() + 1;
        QString status = changed
                             ? QString::fromStdString(fmt::format("+{} / -{}", page.addedCount(), page.removedCount()))
                             : t("Identical", "Aynı");
        list.append(QVariantMap{{"pageIndex", static_cast<qint64>(page.pageIndex())},
                                {"pageText", t(fmt::format("Page {}", number), fmt::format("Sayfa {}", number))},
                                {"changed", changed},
                                {"statusText", status},
                                {"lines", lines}});
    }
    return list;
}

void DiffInspectorState::compareWithFile()
{
    if (compareFileEnabled())
        model()->compareWithFile();
}

void DiffInspectorState::compareWithTab(const QString& id)
{
    if (model())
        model()->compareWithTabByID(id);
}

void DiffInspectorState::goToPage(int pageIndex)
{
    if (model())
        model()->goToPage(pageIndex);
}

} // namespace tanu::app
