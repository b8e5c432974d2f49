/*
 * Decides which page, merge, split and export actions the pane offers and forwards them to the
 * model. Apart from createFromImages(), each command tests the same predicate that QML can read as
 * its enabled state, so a call arriving while the action is disabled does nothing. Page indexes
 * count from 0 throughout; only the header text counts from 1.
 */
#include "app/Views/Inspector/OrganizeInspectorState.h"

#include "app/Models/StudioQtValues.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/Models/PDFExportFormat.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tanu::app {

int OrganizeInspectorState::pageCount() const
{
    // Without a tab the count and the index are both 0, so moveDownEnabled() compares 0 < -1 and
    // stays false.
    return hasTab() ? tab()->pageCount() : 0;
}

int OrganizeInspectorState::activePageIndex() const
{
    return hasTab() ? tab()->activePageIndex() : 0;
}

QString OrganizeInspectorState::pageHeader() const
{
    // A locked document gets a header without page numbers.
    if (isLocked())
        return t("Active Page (locked)", "Aktif Sayfa (kilitli)");
    int n = activePageIndex() + 1, m = pageCount();
    return t(fmt::format("Active Page ({} of {})", n, m), fmt::format("Aktif Sayfa ({} / {})", n, m));
}

bool OrganizeInspectorState::rotateEnabled() const
{
    return canChangeDocument();
}

bool OrganizeInspectorState::moveUpEnabled() const
{
    return canChangeDocument() && activePageIndex() != 0;
}

bool OrganizeInspectorState::moveDownEnabled() const
{
    // With three pages, index 1 can still move down (1 < 2), while index 2 is the last and cannot.
    return canChangeDocument() && activePageIndex() < pageCount() - 1;
}

bool OrganizeInspectorState::deleteEnabled() const
{
    // Two pages are the minimum, so deleting never removes a document's last page.
    return canChangeDocument() && pageCount() >= 2 && !isLocked();
}

bool OrganizeInspectorState::mergeEnabled() const
{
    return canChangeDocument() && !isLocked();
}

bool OrganizeInspectorState::splitEnabled() const
{
    if (!canChangeDocument() || isLocked())
        return false;
    // A range of blanks alone counts as empty. Trimming serves this test only: split() passes the
    // text on as typed.
    return !platform::unicode::trimmed(model()->pages().splitRangeText(), platform::unicode::TrimSet::whitespace)
                .empty();
}

QVariantList OrganizeInspectorState::formats() const
{
    QVariantList list;
    for (auto format : core::allPDFExportFormats) {
        list.append(QVariantMap{{"id", studio::qtext(core::rawValue(format))},
                                {"name", studio::qtext(core::displayName(format))}});
    }
    return list;
}

QString OrganizeInspectorState::exportDPIText() const
{
    // The fraction is cut, not rounded, so 149.9 reads "149"; exportImages() still hands over the
    // full value. Without a model the label shows exportDPIFrom.
    double dpi = model() ? model()->pages().exportDPI() : exportDPIFrom;
    return QString::fromStdString(fmt::format("{}", static_cast<long long>(std::trunc(dpi))));
}

bool OrganizeInspectorState::exportEnabled() const
{
    return hasTab() && !isBusy() && !isLocked();
}

void OrganizeInspectorState::rotate(int degrees)
{
    if (rotateEnabled())
        model()->rotatePage(activePageIndex(), degrees);
}

void OrganizeInspectorState::moveUp()
{
    if (!moveUpEnabled())
        return;
    // The index is read once, so source and target come from the same page; moveUpEnabled() has
    // already ruled out index 0.
    int i = activePageIndex();
    model()->movePage(i, std::max(i - 1, 0));
}

void OrganizeInspectorState::moveDown()
{
    if (!moveDownEnabled())
        return;
    int i = activePageIndex();
    model()->movePage(i, std::min(i + 1, pageCount() - 1));
}

void OrganizeInspectorState::deleteActivePage()
{
    if (deleteEnabled())
        model()->deletePage(activePageIndex());
}

void OrganizeInspectorState::merge()
{
    if (mergeEnabled())
        model()->mergeAdditionalPDFs();
}

void OrganizeInspectorState::split()
{
    if (splitEnabled())
        model()->splitActiveDocument(model()->pages().splitRangeText());
}

void OrganizeInspectorState::exportImages()
{
    if (exportEnabled())
        model()->exportPages(model()->pages().exportFormat(), model()->pages().exportDPI());
}

void OrganizeInspectorState::createFromImages()
{
    // Needs a model but no open tab, since it does not work on the active document.
    if (model())
        model()->createPDFFromImages();
}

} // namespace tanu::app
