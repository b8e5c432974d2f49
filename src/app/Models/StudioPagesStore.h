#pragma once

#include "core/Models/PDFBlankPageSize.h"
#include "core/Models/PDFExportFormat.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace tanu::studio {

// The page operations' inputs: the size of a blank page to insert, the range
// a split takes, the format and resolution pages are exported in, and the
// thumbnail under the pointer. The model runs the operations with these.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's (equal values too): hovering the thumbnails re-evaluates what
// shows the pages' inputs, nothing else.
class StudioPagesStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString exportFormat READ exportFormatText WRITE setExportFormatText NOTIFY changed)
    Q_PROPERTY(QString blankPageSize READ blankPageSizeText WRITE setBlankPageSizeText NOTIFY changed)
    Q_PROPERTY(int hoveredThumbnailPageIndex READ hoveredThumbnailValue WRITE setHoveredThumbnailValue NOTIFY changed)
    Q_PROPERTY(QString splitRangeText READ splitRangeTextText WRITE setSplitRangeTextText NOTIFY changed)
    Q_PROPERTY(double exportDPI READ exportDPI WRITE setExportDPI NOTIFY changed)

  public:
    explicit StudioPagesStore(QObject* parent);

    const core::PDFBlankPageSize& blankPageSize() const { return blankPageSize_; }
    void setBlankPageSize(core::PDFBlankPageSize value);
    const std::optional<int>& hoveredThumbnailPageIndex() const { return hoveredThumbnailPageIndex_; }
    void setHoveredThumbnailPageIndex(std::optional<int> value);
    const std::string& splitRangeText() const { return splitRangeText_; }
    void setSplitRangeText(std::string value);
    const core::PDFExportFormat& exportFormat() const { return exportFormat_; }
    void setExportFormat(core::PDFExportFormat value);
    double exportDPI() const { return exportDPI_; }
    void setExportDPI(double value);

    // ---- QML-facing forms -------------------------------------------------------
    QString exportFormatText() const;
    void setExportFormatText(const QString& raw);
    QString blankPageSizeText() const;
    void setBlankPageSizeText(const QString& raw);
    // -1 for none.
    int hoveredThumbnailValue() const { return hoveredThumbnailPageIndex_.value_or(-1); }
    void setHoveredThumbnailValue(int index);
    QString splitRangeTextText() const { return QString::fromStdString(splitRangeText_); }
    void setSplitRangeTextText(const QString& value) { setSplitRangeText(value.toStdString()); }

  signals:
    void changed();

  private:
    core::PDFBlankPageSize blankPageSize_ = core::PDFBlankPageSize::matchCurrent;
    std::optional<int> hoveredThumbnailPageIndex_;
    std::string splitRangeText_ = "1-3";
    core::PDFExportFormat exportFormat_ = core::PDFExportFormat::png;
    double exportDPI_ = 150.0;
};

} // namespace tanu::studio
