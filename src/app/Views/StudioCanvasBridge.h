#pragma once

#include "app/Canvas/CanvasActions.h"
#include "app/Canvas/PdfCanvasItem.h"
#include "app/Models/PendingPageMap.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// Connects the canvas to the studio model: the changes of the model refresh
// the canvas with the active tab's state, once per turn of the event loop
// (the canvas redoes only what changed), and what the reader does on the
// canvas goes to the model's operations.
class StudioCanvasBridge : public QObject, public CanvasActions {
    Q_OBJECT
    Q_PROPERTY(tanu::app::PdfCanvasItem* canvas READ canvas WRITE setCanvas NOTIFY canvasChanged)
  public:
    // `pictures`: the window's page pictures, which the canvas and the
    // thumbnails share; the bridge shows the active tab's document in it.
    StudioCanvasBridge(studio::VORUdovarViewModel& model, std::shared_ptr<PagePictureSource> pictures,
                       QObject* parent = nullptr);
    PagePictureSource& pictures() const { return *pictures_; }

    PdfCanvasItem* canvas() const { return canvas_; }
    void setCanvas(PdfCanvasItem* canvas);
    // The canvas's state from the model now.
    CanvasState state();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void copySelection();

    std::optional<core::PDFEditItem> makeEditItem(core::PDFEditTool tool, int pageIndex, const platform::Rect& rect,
                                                  const std::vector<std::vector<core::PDFNormalizedPoint>>& strokes,
                                                  std::optional<core::PDFNormalizedPoint> startPoint,
                                                  std::optional<core::PDFNormalizedPoint> endPoint) override;
    void addEditItem(const core::PDFEditItem& item) override;
    void selectEditItem(std::optional<platform::Uuid> id) override;
    void updateEditItem(const core::PDFEditItem& item, bool recordUndo) override;
    void deleteSelectedEdit() override;
    void addRedaction(const core::RedactionRegion& region) override;
    void goToPage(int index) override;
    void setZoomFactor(double zoom) override;
    void openUrl(const std::string& url) override;
    void copyText(const std::string& text) override;

  signals:
    void canvasChanged();

  private:
    studio::VORUdovarViewModel& model_;
    std::shared_ptr<PagePictureSource> pictures_;
    QPointer<PdfCanvasItem> canvas_;
    // Where each page of a revision stood in the one before, from the page
    // operation or burn-in that made it (without one: each page where it
    // was, to be drawn again).
    static std::vector<CanvasPageOrigin> pageOrigins(const std::optional<studio::PendingPageMap>& map, int oldCount,
                                                     int newCount);

    // The tab last handed to the canvas, its revision and page count, and
    // the document value it got.
    std::optional<platform::Uuid> shownTab_;
    int shownRevision_ = -1;
    int shownPageCount_ = 0;
    CanvasDocument document_;
    bool refreshing_ = false;
    bool refreshPending_ = false;
};

} // namespace tanu::app
