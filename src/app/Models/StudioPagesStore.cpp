/*
 * Holds the inputs of the page operations. Typed setters assign and announce; the text and index
 * forms used by QML convert first and then call those setters, so both routes end in the same
 * changed().
 */
#include "app/Models/StudioPagesStore.h"

#include "app/Models/StudioQtValues.h"

#include <utility>

namespace tanu::studio {

namespace {

} // namespace

StudioPagesStore::StudioPagesStore(QObject* parent) : QObject(parent) {}

void StudioPagesStore::setBlankPageSize(core::PDFBlankPageSize value)
{
    assignAndAnnounce(*this, blankPageSize_, value);
}

void StudioPagesStore::setHoveredThumbnailPageIndex(std::optional<int> value)
{
    assignAndAnnounce(*this, hoveredThumbnailPageIndex_, value);
}

void StudioPagesStore::setSplitRangeText(std::string value)
{
    assignAndAnnounce(*this, splitRangeText_, std::move(value));
}

void StudioPagesStore::setExportFormat(core::PDFExportFormat value)
{
    assignAndAnnounce(*this, exportFormat_, value);
}

void StudioPagesStore::setExportDPI(double value)
{
    assignAndAnnounce(*this, exportDPI_, value);
}

QString StudioPagesStore::exportFormatText() const
{
    return qtext(core::rawValue(exportFormat_));
}

void StudioPagesStore::setExportFormatText(const QString& value)
{
    // Text that names no format is dropped: the old format stays and changed() is not emitted.
    if (auto format = core::pdfExportFormatFromRawValue(value.toStdString()))
        setExportFormat(*format);
}

QString StudioPagesStore::blankPageSizeText() const
{
    return qtext(core::rawValue(blankPageSize_));
}

void StudioPagesStore::setBlankPageSizeText(const QString& value)
{
    // Unknown text leaves the size as it was, without a signal.
    if (auto size = core::pdfBlankPageSizeFromRawValue(value.toStdString()))
        setBlankPageSize(*size);
}

void StudioPagesStore::setHoveredThumbnailValue(int index)
{
    // Any negative index means no thumbnail, so -1 clears the hover while 0 still names a page.
    setHoveredThumbnailPageIndex(index < 0 ? std::nullopt : std::optional<int>(index));
}

} // namespace tanu::studio
