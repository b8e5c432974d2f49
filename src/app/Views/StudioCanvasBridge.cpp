#include "app/Views/StudioCanvasBridge.h"

#include "app/Models/VORUdovarViewModel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tanu::app {

StudioCanvasBridge::StudioCanvasBridge(studio::VORUdovarViewModel& model, QObject* parent)
    : QObject(parent), model_(model)
{
    // However many changes one turn of the event loop makes, the canvas is
    // refreshed once, after them.
    connect(&model_, &studio::VORUdovarViewModel::changed, this, [this] {
        if (refreshPending_)
            return;
        refreshPending_ = true;
        QMetaObject::invokeMethod(this, &StudioCanvasBridge::refresh, Qt::QueuedConnection);
    });
}

void StudioCanvasBridge::setCanvas(PdfCanvasItem* canvas)
{
    if (canvas_ == canvas)
        return;
    canvas_ = canvas;
    // A new canvas (a theme change or an unlock makes one) loads afresh.
    shownDocument_ = nullptr;
    if (canvas_)
        canvas_->setActions(this);
    emit canvasChanged();
    refresh();
}

CanvasState StudioCanvasBridge::state()
{
    CanvasState state;
    studio::PDFTabDocument* tab = model_.activeTab();
    if (!tab || !tab->document() || tab->isLocked()) {
        shownDocument_ = nullptr;
        return state;
    }
    // New bytes (a new document, a revision, a mended page tree) are loaded anew.
    std::shared_ptr<const platform::Bytes> bytes = tab->shownBytes();
    if (tab->document().get() != shownDocument_ || tab->revision() != shownRevision_ || bytes != document_.bytes) {
        shownDocument_ = tab->document().get();
        shownRevision_ = tab->revision();
        document_.identity = nextIdentity_++;
        document_.revision = tab->revision();
        document_.bytes = std::move(bytes);
    }
    state.document = document_;
    state.activePageIndex = tab->activePageIndex();
    state.zoomFactor = tab->zoomFactor();
    for (const auto& match : model_.searchMatches())
        state.searchMatches.push_back({match.pageIndex, match.rects});
    state.activeMatchIndex = model_.activeMatchIndex();
    state.isRedactionMode = model_.isRedactionMode();
    state.pendingRedactions = tab->pendingRedactions();
    state.isEditMode = model_.isEditMode();
    state.activeEditTool = model_.activeEditTool();
    state.pendingEdits = tab->pendingEdits();
    state.selectedEditID = tab->selectedEditID();
    return state;
}

void StudioCanvasBridge::refresh()
{
    refreshPending_ = false;
    if (!canvas_ || refreshing_)
        return;
    refreshing_ = true;
    canvas_->refresh(state());
    refreshing_ = false;
}

void StudioCanvasBridge::copySelection()
{
    if (canvas_)
        canvas_->copySelection();
}

std::optional<core::PDFEditItem>
StudioCanvasBridge::makeEditItem(core::PDFEditTool tool, int pageIndex, const platform::Rect& rect,
                                 const std::vector<std::vector<core::PDFNormalizedPoint>>& strokes,
                                 std::optional<core::PDFNormalizedPoint> startPoint,
                                 std::optional<core::PDFNormalizedPoint> endPoint)
{
    return model_.makeEditItem(tool, pageIndex, rect, strokes, startPoint, endPoint);
}

void StudioCanvasBridge::addEditItem(const core::PDFEditItem& item)
{
    model_.addEditItem(item);
}
void StudioCanvasBridge::selectEditItem(std::optional<platform::Uuid> id)
{
    model_.selectEditItem(id);
}
void StudioCanvasBridge::updateEditItem(const core::PDFEditItem& item, bool recordUndo)
{
    model_.updateEditItem(item, recordUndo);
}
void StudioCanvasBridge::deleteSelectedEdit()
{
    model_.deleteSelectedEdit();
}
void StudioCanvasBridge::addRedaction(const core::RedactionRegion& region)
{
    model_.addRedaction(region);
}
void StudioCanvasBridge::goToPage(int index)
{
    model_.goToPage(index);
}

void StudioCanvasBridge::setZoomFactor(double zoom)
{
    if (studio::PDFTabDocument* tab = model_.activeTab())
        tab->setZoomFactor(zoom);
}

void StudioCanvasBridge::openUrl(const std::string& url)
{
    if (PdfCanvasItem::isOpenableUrl(url))
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void StudioCanvasBridge::copyText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace tanu::app
